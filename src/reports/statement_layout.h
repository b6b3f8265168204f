#pragma once
// How RelatorioSaldora lays its lines on paper: the page header of every page and one band per
// statement line, at the positions, fonts, colours and pictures of the printed statement.
#include "reports/report_writer.h"
#include "reports/statement.h"

#include <string>

namespace saldora::report {

// What the page header prints beside the page number: who ran the report, and when.
struct StatementRunInfo {
    std::string user; // cp1252, the logged-in user's name
    int32_t date = 0; // day number
    int32_t time = 0; // clock time (hundredths of a second since midnight, plus one)
};

Band statementPageHeader(const StatementRunInfo& run, int pageNumber);
Band statementBand(const StatementLine& line);

} // namespace saldora::report
