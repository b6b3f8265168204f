#include "ledger/mass_deletion.h"

#include "data/batch_pace.h"
#include "data/files.h"
#include "data/text.h"

#include <chrono>
#include <thread>

namespace saldora::ledger {

using files::Cadmov1;

PostingDeletion::PostingDeletion(store::Database& cadmov1, Scope scope, Criteria criteria)
    : cadmov1_(cadmov1), scope_(scope), criteria_(std::move(criteria)) {}

PostingDeletion::~PostingDeletion() = default;

Result<int64_t> PostingDeletion::total() {
    return cadmov1_.count(Cadmov1::table());
}

Result<std::optional<store::Record>> PostingDeletion::next() {
    const store::Table& t = Cadmov1::table();
    if (!view_) {
        if (scope_ == Scope::AllClients) {
            view_ = std::make_unique<store::Cursor>(cadmov1_, t, *t.key("MOV1:KEY_CADMOV_2"));
            view_->seekAtOrAfter({int64_t{criteria_.data1}});
        } else {
            view_ = std::make_unique<store::Cursor>(cadmov1_, t, *t.key("MOV1:KEY_CADMOV"));
            view_->seekAtOrAfter(
                {std::string(fixed::clip(criteria_.cliente1)), int64_t{criteria_.data1}});
        }
    }
    for (;;) {
        auto r = view_->next();
        if (!r) return r.error();
        if (!*r) return std::optional<store::Record>();
        // Only the two fields the range is about are looked at (a year of a large book is
        // hundreds of thousands of records).
        static const int dtalancField = t.fieldIndex("MOV1:DTALANC");
        static const int codfilField = t.fieldIndex("MOV1:CODFIL");
        const int64_t dtalanc = (*r)->integer(dtalancField);
        // Past the range in the key's order: nothing further can match.
        if (scope_ == Scope::AllClients) {
            if (dtalanc > criteria_.data2) return std::optional<store::Record>();
        } else {
            const int order = cp1252::compareNoCase((*r)->text(codfilField), criteria_.cliente1);
            if (order > 0 || (order == 0 && dtalanc > criteria_.data2))
                return std::optional<store::Record>();
        }
        ++read_;
        const bool inRange = dtalanc >= criteria_.data1 && dtalanc <= criteria_.data2;
        const bool client = scope_ == Scope::AllClients ||
                            cp1252::compare((*r)->text(codfilField), criteria_.cliente1) == 0;
        if (inRange && client) return std::optional<store::Record>(std::move(**r));
    }
}

std::optional<PostingDeletion::Stop> PostingDeletion::step(int records, bool& more) {
    more = false;
    if (ended_) return std::nullopt;
    // The step's deletes are one transaction: one commit (one sync of the file) for the lot, and
    // a step that fails leaves its records as they were.
    store::Transaction group(cadmov1_);
    if (!group.status()) {
        ended_ = true;
        return Stop{Failure::Delete, group.status().error()};
    }
    int64_t deleted = 0;
    auto fail = [&](Failure failure, Error error) {
        ended_ = true;
        return Stop{failure, std::move(error)}; // the transaction rolls back
    };
    bool end = false;
    for (int i = 0; i < records; ++i) {
        auto r = next();
        if (!r) return fail(Failure::Read, r.error());
        if (!*r) {
            end = true;
            break;
        }
        if (Status removed = cadmov1_.remove(**r); !removed)
            return fail(Failure::Delete, removed.error());
        ++deleted;
    }
    if (Status committed = group.commit(); !committed)
        return fail(Failure::Delete, committed.error());
    deleted_ += deleted;
    ended_ = end;
    more = !end;
    return std::nullopt;
}

std::optional<PostingDeletion::Stop> PostingDeletion::runToEnd() {
    int batch = kSmallestStep;
    for (bool more = true; more;) {
        const auto started = std::chrono::steady_clock::now();
        if (auto stop = step(batch, more)) return stop;
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - started);
        batch = batchFillingSlice(batch, took.count(), kDeletionSliceMs, kSmallestStep);
        if (more) std::this_thread::sleep_for(std::chrono::milliseconds(kDeletionPauseMs));
    }
    return std::nullopt;
}

} // namespace saldora::ledger
