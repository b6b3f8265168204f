/*
 * Runs a posting deletion inside a progress window. The posting file is opened, and a shared Run
 * owns the deletion and closes that file when the last holder releases it. Each progress event
 * advances the deletion and reports the records read and whether more remain. When the child
 * window closes, `done` gets the deleted count.
 */
#include "screens/mass_deletion_run.h"

#include "data/file_routines.h"
#include "screens/postings.h"
#include "ui/process_window.h"

#include <memory>

namespace saldora::screens {

void runDeletion(ui::Screen& window, ledger::PostingDeletion::Scope scope, const Criteria& criteria,
                 std::function<void(int64_t deleted)> done) {
    // The progress callback and the close callback both hold Run through a shared_ptr, so the
    // posting file stays open until both callbacks are destroyed.
    struct Run {
        explicit Run(ledger::PostingDeletion::Scope scope, const Criteria& criteria)
            : deletion(postingFile().db(), scope, criteria) {}
        ~Run() { CloseDataFile(postingFile()); }
        ledger::PostingDeletion deletion; // made after the file is opened, below
    };
    // The file must be open before Run is built, because the deletion is constructed from the
    // file's database.
    OpenDataFile(postingFile());
    auto run = std::make_shared<Run>(scope, criteria);
    ui::ProcessWindow::Options options;
    options.userText = "Excluindo Lançamentos";
    auto total = run->deletion.total();
    // With no total available, the window runs with a total of zero.
    options.total = total ? *total : 0;
    // A step is one transaction: one per time slice (see kDeletionSliceMs for its length).
    options.fillSlice = true;
    options.recordsPerEvent = ledger::kSmallestStep;
    options.timeSliceMs = ledger::kDeletionSliceMs;
    options.pauseMs = ledger::kDeletionPauseMs;
    auto* progress = new ui::ProcessWindow(options, [run](int records) {
        bool more = false;
        if (auto stop = run->deletion.step(records, more)) {
            if (stop->failure == ledger::PostingDeletion::Failure::Delete)
                FileWarning(warning::PutOrDelete, "Process:View", "Delete", &stop->error);
            else
                FileWarning(warning::RecordAccess, "CADMOV1", {}, &stop->error);
        }
        return ui::Progress{run->deletion.recordsRead(), more};
    });
    window.openChild(progress, [run, done = std::move(done)](int) {
        // An empty `done` is allowed and is simply skipped.
        if (done) done(run->deletion.deleted());
    });
}

} // namespace saldora::screens
