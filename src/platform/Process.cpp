#include "platform/Process.h"
#include <QDir>
#include <QProcess>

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
}
