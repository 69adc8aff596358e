#pragma once
#include <QString>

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
}
