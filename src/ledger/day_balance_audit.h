#pragma once
// A report for whoever looks after the data: the day-balance records of CADMOV1 that do not follow
// from the client's postings of the date and its previous day balance, and the dates with postings
// that have no day-balance record. Not an error in itself: mass deletion and carried-forward
// balances legitimately leave such records.
#include "data/decimal.h"
#include "data/result.h"
#include "data/store.h"

#include <functional>
#include <optional>
#include <string>

namespace saldora::ledger {

struct DayBalanceFinding {
    std::string client; // cp1252, as stored in the day-balance record (or the postings)
    int32_t date = 0;
    std::optional<Decimal> stored; // empty: the date has postings and no day-balance record
    Decimal expected;              // the previous day balance plus the date's movement
};

// Which day balances to look at, and how.
struct AuditScope {
    std::string client;        // empty: every client; else this one (without regard to case)
    int32_t from = 0;          // dates from this one on; earlier day balances taken as stored
    bool followRepairs = false; // a date starts from what the date before should hold (what a
                               // repair writes), not from what is stored there
};

// Walks CADMOV1 once in MOV1:KEY_CADMOV order; `report` gets each finding as it is found.
// Returns how many were found.
Result<int64_t> auditDayBalances(store::Database& cadmov1,
                                 const std::function<void(const DayBalanceFinding&)>& report,
                                 const AuditScope& scope = {});

// A repair after an old fault: the day balances of the scope that do not follow are rewritten in
// date order, each from the one before as repaired, and a date with postings but no day balance
// gets one; all in one transaction, the walk included, so no station posts in between. Records
// are never removed. `report` gets each finding; returns how many were written.
Result<int64_t> repairDayBalances(store::Database& cadmov1, const AuditScope& scope,
                                  const std::function<void(const DayBalanceFinding&)>& report);

} // namespace saldora::ledger
