/*
 * Drives a Statement a few records at a time and prints whatever lines each call produced.
 * Statement appends lines to lines_, and print lays each one out as a band through the
 * ReportWriter and then empties the buffer. finish flushes the closing lines before ending the
 * report.
 */
#include "reports/statement_report.h"

namespace saldora::report {

OutputOptions StatementReport::outputOptions() { return OutputOptions::forJob(kJobTitle); }

StatementReport::StatementReport(store::Database& cadfil1, store::Database& cadmov1,
                                 store::Database& tabmov1, Criteria criteria, RunInfo run,
                                 PageStore& pages, PageSize sheet)
    : statement_(cadfil1, cadmov1, tabmov1, std::move(criteria)), run_(std::move(run)),
      writer_(pages, sheet, Margins{},
              [this](int page) { return statementPageHeader(run_, page); }) {}

Result<bool> StatementReport::step(int records) {
    // The lines are printed before the result is returned, whether the step succeeded, failed or
    // ended.
    auto more = statement_.step(records, lines_);
    print();
    return more;
}

void StatementReport::finish() {
    statement_.finish(lines_);
    print();
    writer_.endReport();
}

void StatementReport::print() {
    for (const StatementLine& line : lines_)
        writer_.print(statementBand(line));
    lines_.clear();
}

} // namespace saldora::report
