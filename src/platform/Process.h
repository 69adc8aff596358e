#pragma once
#include <QString>
#include <QStringList>
#include <atomic>

class QProcess;

// Starting another program. A test replaces the starter to see what would be started.
class ProcessStarter {
public:
    virtual ~ProcessStarter() = default;
    virtual bool startDetached(const QString& program) = 0;
};

namespace Process {
// Starts `program` on its own (the caller does not wait for it); false when it could not start.
bool startDetached(const QString& program);
ProcessStarter* setStarter(ProcessStarter* starter);

// Lets `process` start with none of this program's open files: the database engine keeps its file
// open with a lock that a started program would otherwise inherit and hold for as long as it runs.
void startWithoutOpenFiles(QProcess& process);

// Runs `program` to its end with `environment` ("NAME=value") added to this program's own, and
// returns what it printed. Throws AppError with that text when it cannot start, fails, or is
// cancelled (it is then killed). Safe to call from a worker thread.
QString run(const QString& program, const QStringList& arguments, const QStringList& environment = {},
            const std::atomic_bool* cancelled = nullptr);
}
