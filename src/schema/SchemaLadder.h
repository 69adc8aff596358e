#pragma once
#include <QString>
#include <initializer_list>
#include <utility>

class Database;

// Brings a database of any older schema version (or one without "Conf") to the current version,
// telling its listener about every step (the start window shows each to the user, the database
// tool stays quiet). A step's definitions and its new version are written in one transaction, so a
// failure leaves the version at the last completed step, nothing of the failed one, and the next
// start resumes there; a column the engine must commit before it can be filled is added only when
// missing, so a start cut off between the two goes on with the filling. Every column, table and
// trigger is made only when missing, so a step an older program left half done is finished. Before
// the first step, the texts of a database written by an older program become UTF8 with the Polish
// order of names (UnicodeColumns). A failure says, in Polish, which version was not reached.
class SchemaLadder {
public:
    static constexpr const char* CurrentVersion = "4.0";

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
    // Tells the listener about a step and remembers it for the message of a failure.
    void announce(const QString& version);
    // Adds the columns still missing: all together by the step's own statement, or one by one.
    void addColumns(const char* table, std::initializer_list<std::pair<const char*, const char*>> columns, const QString& sql);
    void createTrigger(const char* name, const char* table, const char* key);
    // Makes a text column at least `length` characters long, keeping its kind and character set.
    void widenText(const QString& table, const QString& column, int length);
    // Gives a decimal column `decimals` places, keeping its values, name and place (a table without
    // the column is left alone).
    void widenScale(const QString& table, const QString& column, int decimals);
    // Lets a whole-number column hold grosze.
    void makeDecimal(const QString& table, const QString& column);
    void exec(const QString& sql);
    void climb(const QString& lastStep);
    void readVersion();
    void setVersion(const QString& v);

    Database& db_;
    Listener& listener_;
    double version_ = 0;
    Read read_ = Read::Quoted;
    QString current_;  // the step under way
};
