#pragma once
#include <QString>
#include <atomic>
#include <functional>

class QWidget;

namespace Ui {
// Runs `work` on a worker thread while a progress window with `label` and "Anuluj" keeps the program
// responsive; returns when the work has ended and rethrows what it threw. "Anuluj" sets `cancelled`,
// which the work checks to end early. The work must not touch widgets.
void runWithProgress(const QString& label, const std::function<void(const std::atomic_bool& cancelled)>& work,
                     QWidget* parent = nullptr);
// The same with a bar: the work reports how far it is (`done` of `total` steps) from its thread.
using StepReport = std::function<void(int done, int total)>;
void runWithSteps(const QString& label, const std::function<void(const std::atomic_bool& cancelled, const StepReport& report)>& work,
                  QWidget* parent = nullptr);
}
