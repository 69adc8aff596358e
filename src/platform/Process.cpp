#include "platform/Process.h"
#include <QDir>
#include "platform/Error.h"
#include <QProcess>
#include <QProcessEnvironment>

namespace {
class SystemStarter : public ProcessStarter {
public:
    bool startDetached(const QString& program) override
    {
        return QProcess::startDetached(QDir::current().absoluteFilePath(program), {}, QDir::currentPath());
    }
};
SystemStarter systemStarter;
ProcessStarter* starter = nullptr;
}

namespace Process {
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
