#include "platform/Process.h"
#include <QDir>
#include "platform/Error.h"
#include <QProcess>
#include <QProcessEnvironment>

#include <fcntl.h>
#include <unistd.h>

namespace {
// Every descriptor above the standard three is closed when a program is started (Qt's own pipes
// already are; those it hands a child become its standard three anew). Called in this program before
// a start, and for start() in the child too, for anything opened meanwhile.
void closeOnStart()
{
#ifdef CLOSE_RANGE_CLOEXEC
    if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
#endif
    const long last = ::sysconf(_SC_OPEN_MAX);
    for (int fd = 3; fd < (last > 0 && last < 65536 ? last : 65536); ++fd) {
        const int flags = ::fcntl(fd, F_GETFD);
        if (flags >= 0) ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    }
}

class SystemStarter : public ProcessStarter {
public:
    void startWithoutOpenFiles(QProcess& process)
{
    closeOnStart();  // a detached start runs no modifier
    process.setChildProcessModifier(closeOnStart);
}

bool startDetached(const QString& program) override
    {
        QProcess process;
        process.setProgram(QDir::current().absoluteFilePath(program));
        process.setWorkingDirectory(QDir::currentPath());
        Process::startWithoutOpenFiles(process);
        return process.startDetached();
    }
};
SystemStarter systemStarter;
ProcessStarter* starter = nullptr;
}

namespace Process {
void startWithoutOpenFiles(QProcess& process)
{
    closeOnStart();  // a detached start runs no modifier
    process.setChildProcessModifier(closeOnStart);
}

bool startDetached(const QString& program) { return (starter ? starter : &systemStarter)->startDetached(program); }
ProcessStarter* setStarter(ProcessStarter* s)
{
    ProcessStarter* old = starter;
    starter = s;
    return old;
}

QString run(const QString& program, const QStringList& arguments, const QStringList& environment, const std::atomic_bool* cancelled)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& entry : environment) env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    startWithoutOpenFiles(process);
    process.start(program, arguments);
    if (!process.waitForStarted())
        throw AppError(QStringLiteral("Nie można uruchomić programu %1: %2").arg(program, process.errorString()));
    while (process.state() != QProcess::NotRunning && !process.waitForFinished(100)) {
        if (cancelled && cancelled->load()) {
            process.kill();
            process.waitForFinished();
            throw AppError(QStringLiteral("Przerwano na życzenie użytkownika."));
        }
    }
    const QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw AppError(QStringLiteral("Program %1 zakończył się błędem:\n%2").arg(program, output));
    return output;
}
}
