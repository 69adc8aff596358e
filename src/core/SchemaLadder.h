#pragma once
#include <QString>

class Database;

// Brings a database of any older schema version (or one without "Conf") to the current version,
// telling its listener about every step (the start window shows each to the user, the database
// tool stays quiet). Each statement commits on its own, so a failure leaves the
// version at the last completed step and the next start resumes there.
class SchemaLadder {
public:
    static constexpr const char* CurrentVersion = "3.3";

    // Hears each step's announcement before the step runs.
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void told(const QString& text) = 0;
    };

    SchemaLadder(Database& db, Listener& listener) : db_(db), listener_(listener) {}
    // Runs every step whose test the version passes; stops after step `lastStep` when given
    // (used to build databases of an older version). Throws AppError when a statement fails.
    void run(const QString& lastStep = QString());

    double version() const { return version_; }
    // The version's shortest decimal text ("1", "2.1"), the form the text tests compare.
    QString versionText() const;

private:
    enum class Test { Numeric, Text };
    enum class Read { Quoted, Plain };
    bool due(const QString& step, Test test) const;
    void exec(const QString& sql);
    bool tableExists(const QString& table);
    void readVersion();
    void setVersion(const QString& v);

    Database& db_;
    Listener& listener_;
    double version_ = 0;
    Read read_ = Read::Quoted;
};
