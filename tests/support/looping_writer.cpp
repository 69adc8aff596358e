// Another program working on the same local database file: attaches, writes one row, detaches,
// again and again, until the file named second appears. Prints the number of each row it committed.
#include "platform/Error.h"
#include "platform/db/Credentials.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) return 2;
    const QString database = QString::fromLocal8Bit(argv[1]);
    const QString stop = QString::fromLocal8Bit(argv[2]);
    int next = 1;
    while (!QFile::exists(stop)) {
        try {
            Database db(Credentials::embedded());
            db.connect(database);
            db.action([&] { Statement(db).exec(QStringLiteral("insert into \"Piszacy\" (\"N\") values (?)"), {next}); });
            db.disconnect();
            std::printf("%d\n", next++);
            std::fflush(stdout);
        } catch (const AppError&) {
            // The file is held by the other program: try again shortly.
        }
        QThread::msleep(20);
    }
    return 0;
}
