#pragma once
// Shared set-up of the benchmarks: a working folder with a copy of the delivered database filled
// with one employee's trips and invoices, and a median timer.
#include "Schema.h"
#include "platform/db/Database.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

inline double medianMs(int runs, const std::function<void()>& fn)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        fn();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Makes `dir` the working folder: DELEGACJA.GDB with the benchmark data, conf.txt naming it.
inline void prepareWorkingFolder(const QTemporaryDir& dir, int trips, int invoices)
{
    const QString path = dir.filePath(QStringLiteral("DELEGACJA.GDB"));
    QFile::copy(QStringLiteral(DELIVERED_DB), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    {
        Database db;
        db.connect(path);
        QElapsedTimer fill;
        fill.start();
        DeliveredDb::fillBench(db, trips, invoices);
        std::printf("filled %d trips and %d invoices in %.1f s\n", trips, invoices, fill.elapsed() / 1000.0);
    }
    QFile conf(dir.filePath(QStringLiteral("conf.txt")));
    conf.open(QIODevice::WriteOnly);
    conf.write(path.toUtf8());
    conf.close();
    QDir::setCurrent(dir.path());
}

// Runs a statement and reads every row, as bare as the driver allows: the engine's own time.
inline void raw(Database& db, const QString& sql)
{
    QSqlQuery q(db.handle());
    q.setForwardOnly(true);
    q.exec(sql);
    const int n = q.record().count();
    while (q.next())
        for (int i = 0; i < n; ++i) q.value(i);
}
inline void rawAll(Database& db, const QStringList& statements)
{
    for (const QString& sql : statements) raw(db, sql);
}

// The employee the benchmark data belongs to (the last one added).
inline qint64 benchEmployee(Database& db)
{
    QSqlQuery who(db.handle());
    who.exec(QStringLiteral("select max(\"ID_P\") from \"Pracownicy\""));
    who.next();
    return who.value(0).toLongLong();
}
