#pragma once
// The popup-help file "kvelt.lhl": the help items (HelpFile, keyed by application, window and
// control) and each item's cached card (QuickHelpFile, one record per card item in drawing order).
// Plain code over the record store; the card and the editor call it.
#include "data/files.h"
#include "data/result.h"
#include "data/store.h"
#include "ui/help_card_layout.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace saldora::ui::help {

// L_HLP:QUICKHELP
namespace cache_state {
constexpr int16_t Stale = 0;    // lay the text out and cache it at the next showing
constexpr int16_t Valid = 1;    // draw from the cached items
constexpr int16_t ShowOnce = 2; // the editor's test: lay out, do not cache
} // namespace cache_state

inline constexpr std::string_view FileName = "kvelt.lhl";
inline constexpr std::string_view Application = "kvelt";

struct HelpKey {
    std::string procedure, control;
    std::string application = std::string(Application);
};

// A help text with the control it belongs to (Windows-1252, lines ended by CR LF).
struct HelpText {
    HelpKey key;
    std::string text;
};

// Help texts as people write them (UTF-8): a line "[Window Control]" starts each text, which
// runs to the next such line; lines starting with "#" are notes. Fails naming the line of a
// character the help file cannot hold or of a header without both names.
Result<std::vector<HelpText>> parseHelpTexts(std::string_view utf8);

class HelpBook {
  public:
    // Opens the help file at `path`, creating it when missing.
    static Result<std::unique_ptr<HelpBook>> open(const std::string& path);
    // The file in the program's folder.
    static std::string defaultPath();

    Result<std::optional<files::HelpFile>> find(const HelpKey& key);
    // A new empty item numbered after the highest one.
    Result<files::HelpFile> add(const HelpKey& key);
    // Writes the item back (its text and cache state).
    Status store(files::HelpFile& item);
    // The control's text, replacing what it had (its card is laid out again at the next showing).
    Status putText(const HelpText& text);
    // The item and its cached card, gone together.
    Status remove(const files::HelpFile& item);

    Result<std::vector<CardItem>> cachedCard(int32_t id);
    // Replaces the item's cached card with `items` and marks it valid, in one transaction;
    // `removed` runs between taking the old card away and writing the new one.
    Status cacheCard(files::HelpFile& item, const std::vector<CardItem>& items,
                     const std::function<void()>& removed = {});

  private:
    explicit HelpBook(std::unique_ptr<store::Database> db) : db_(std::move(db)) {}
    Status removeCache(int32_t id);
    std::unique_ptr<store::Database> db_;
};

} // namespace saldora::ui::help
