#pragma once
// The pages of a report chosen for printing, as the preview's "Págs. Imprimir:" field writes them
// ("1-3,5,8-9", numbers from 1), and the search of the kept pages for a text.
#include "reports/page_store.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace saldora::report {

// Which of `count` pages a list selects. Blanks are ignored; a number out of 1..count, a range
// written backwards or any other character makes the list invalid (nothing).
std::optional<std::vector<bool>> parsePageList(std::string_view list, int count);
// The shortest list of ranges for `chosen`.
std::string formatPageList(const std::vector<bool>& chosen);

// The pages (numbers from 0) holding cp1252 `text` in one of their text items, letters compared
// without regard to case. A page the store cannot read is left out.
std::vector<int> pagesWithText(const PageStore& pages, std::string_view text);

} // namespace saldora::report
