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
}
