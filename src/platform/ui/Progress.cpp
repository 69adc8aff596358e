/*
 * Runs the work on a separate std::thread while the calling thread runs a local event loop under
 * an application-modal progress dialog. The worker reports its steps and its end by queued calls
 * into the calling thread. When the worker finishes, the loop quits, the thread is joined and any
 * exception the work threw is rethrown in the caller.
 */
#include "platform/ui/Progress.h"
#include <QEventLoop>
#include <QProgressDialog>
#include <exception>
#include <thread>

namespace Ui {
void runWithProgress(const QString& label, const std::function<void(const std::atomic_bool& cancelled)>& work,
                     QWidget* parent)
{
    // Adapter that ignores the step report.
    runWithSteps(label, [&](const std::atomic_bool& cancelled, const StepReport&) { work(cancelled); }, parent);
}

void runWithSteps(const QString& label, const std::function<void(const std::atomic_bool& cancelled, const StepReport& report)>& work,
                  QWidget* parent)
{
    std::atomic_bool cancelled{false};
    std::exception_ptr failure;
    QEventLoop loop;
    // A range of 0 to 0 shows a busy bar until the first report sets a maximum.
    QProgressDialog progress(label, QStringLiteral("Anuluj"), 0, 0, parent);
    progress.setWindowTitle(QStringLiteral("Proszę czekać"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    progress.setMinimumWidth(360);
    // Without these the dialog would hide or reset itself when the value reaches the maximum,
    // before the work has returned.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    // Runs on the calling thread; only the atomic flag is read by the worker.
    QObject::connect(&progress, &QProgressDialog::canceled, &progress, [&] {
        cancelled = true;
        progress.setLabelText(QStringLiteral("Przerywanie…"));
        progress.setCancelButtonText(QString());  // nothing more to press; the work ends on its own
    });
    progress.show();
    std::thread worker([&] {
        try {
            work(cancelled, [&progress](int done, int total) {
                // Widgets belong to the program's thread: the bar moves there.
                QMetaObject::invokeMethod(&progress, [&progress, done, total] {
                    progress.setMaximum(total);
                    progress.setValue(done);
                }, Qt::QueuedConnection);
            });
        } catch (...) {
            // Kept so it can be rethrown on the calling thread after the join instead of ending in
            // the worker.
            failure = std::current_exception();
        }
        // Queued so quit runs inside loop.exec(); it is posted after an exception too, so the loop
        // always ends.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();  // the progress window is modal: only "Anuluj" reaches the user
    // Joined before the locals the worker refers to (progress, failure, cancelled, loop) go out of
    // scope.
    worker.join();
    progress.hide();
    if (failure) std::rethrow_exception(failure);
}
}
