// delegacje-db: builds the delivered database file, and fills demo or benchmark data into one.
#include "Schema.h"
#include "platform/Error.h"
#include "platform/db/Database.h"
#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <cstdio>

namespace {
// Returns 2 for a wrong command line, which keeps it apart from the exit code 1 of a failed run.
int usage()
{
    std::fprintf(stderr,
                 "usage: delegacje-db create FILE [--base] [--replace]   new delivered database (--base: before the ladder)\n"
                 "       delegacje-db demo FILE                          add demo employees, cars, trips, invoices\n"
                 "       delegacje-db bench FILE [TRIPS [INVOICES]]      add one employee with many trips (5000, 50000)\n");
    return 2;
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) return usage();
    const QString command = args[0], file = args[1];
    try {
        Database db;
        if (command == QLatin1String("create")) {
            // create refuses an existing file unless --replace is given; it then removes the file
            // first, so the engine can create a new one at that path.
            if (QFile::exists(file)) {
                if (!args.contains(QLatin1String("--replace"))) {
                    std::fprintf(stderr, "%s already exists (use --replace)\n", qPrintable(file));
                    return 1;
                }
                QFile::remove(file);
            }
            DeliveredDb::createFile(file);
            db.connect(file);
            // JST_LIST is a string literal macro holding the city list's path, fixed when the tool
            // is built.
            DeliveredDb::createBaseTables(db, QStringLiteral(JST_LIST));
            // With --base the file stops at the base tables, with no ladder steps and no Conf
            // change.
            if (!args.contains(QLatin1String("--base"))) DeliveredDb::upgrade(db);
        } else if (command == QLatin1String("demo")) {
            db.connect(file);
            DeliveredDb::fillDemo(db);
        } else if (command == QLatin1String("bench")) {
            db.connect(file);
            // Missing counts default to 5000 trips and 50000 invoices; an argument that is not a
            // number converts to 0.
            const int trips = args.value(2, QStringLiteral("5000")).toInt();
            const int invoices = args.value(3, QStringLiteral("50000")).toInt();
            DeliveredDb::fillBench(db, trips, invoices);
        } else {
            return usage();
        }
        db.disconnect();
    } catch (const AppError& e) {
        std::fprintf(stderr, "delegacje-db: %s\n", qPrintable(e.text()));
        return 1;
    }
    return 0;
}
