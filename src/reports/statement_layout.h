#pragma once
// How RelatorioSaldora lays its lines on paper: the page header of every page and one band per
// statement line, at the positions, fonts, colours and pictures of the printed statement.
#include "reports/band_items.h"
#include "reports/report_writer.h"
#include "reports/statement.h"

#include <string>

namespace saldora::report {

// The statement's: the report header with its column titles.
Band statementPageHeader(const RunInfo& run, int pageNumber);
Band statementBand(const StatementLine& line);

} // namespace saldora::report
