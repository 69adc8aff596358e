#include "app/Windows.h"
#include "core/Start.h"
#include "platform/db/Database.h"
#include "platform/ui/Polish.h"
#include <QApplication>
#include <QGuiApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Delegacje"));
    Ui::speakPolish();
    // Writing to the database shows the wait cursor (a save waiting for another workstation's lock).
    Database::setBusyIndicator([](bool busy) {
        if (busy)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    });
    Database db;
    Windows windows(db);
    if (windows.Form7->LoginCancelled) return 0;  // "Koniec" in "Logowanie"
    windows.Form7->DeadlinesAtStart = true;
    QObject::connect(windows.Form7, &QDialog::finished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    windows.Form7->show();
    return app.exec();
}
