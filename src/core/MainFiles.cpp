// The main window's file commands: backing the database up, restoring it from a copy (a file on this
// workstation, or through the server's backup tool), and the copy made when the program ends.
#include "core/Main.h"
#include "platform/db/Conf.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/db/Database.h"
#include "platform/db/LocalBackup.h"
#include "platform/db/ServerBackup.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Progress.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {
const char* const BackupFolder = "backup";
const char* const BackupCopy = "backup/DELEGACJA_kopia.GDB";
const char* const BackupDone = "Wykonano kopie zapasowa bazy w katalogu backup";
const char* const BeforeImport = "backup/DELEGACJA_przed_importem.GDB";
}

void TForm1::requireOwnConnection()
{
    // Nothing touches the database without this program's own open connection to it.
    if (!db.isConnected())
        throw AppError(QStringLiteral("Brak połączenia z bazą danych: kopia i odtwarzanie bazy są niedostępne. Plik bazy nie został zmieniony."));
    // On a server, the copy and the restore of the whole database are an administrator's work.
    if (db.onServer() && !db.isAdministrator())
        throw AppError(QStringLiteral("Kopię i odtwarzanie bazy na serwerze wykonuje administrator bazy (%1 nim nie jest). "
                                      "Baza nie została zmieniona.").arg(db.credentials().user));
}

void TForm1::backupTo(const QString& target)
{
    requireOwnConnection();
    if (!db.onServer()) {
        // Taken through this program's open connection: no other program can attach meanwhile.
        WaitCursor wait;
        return LocalBackup::toFile(db, target);
    }
    // A server keeps its file open: the engine makes the backup while everyone goes on working.
    const QString name = db.name();
    Ui::runWithProgress(QStringLiteral("Kopia zapasowa bazy %1…").arg(name),
                        [&](const std::atomic_bool& cancelled) { ServerBackup::toFile(name, target, db.credentials(), &cancelled); }, this);
}

void TForm1::restoreOnServer(const QString& source)
{
    const int others = ServerBackup::otherAttachments(db);
    if (others > 0)
        throw AppError(QStringLiteral("Z bazą %1 pracuje teraz także inne stanowisko (połączeń: %2). Import jest możliwy tylko wtedy, "
                                      "gdy nikt inny nie jest z nią połączony: zamknij program na pozostałych stanowiskach i spróbuj "
                                      "ponownie. Baza nie została zmieniona.")
                           .arg(db.name())
                           .arg(others));
    const QString name = db.name();
    backupTo(QLatin1String(BeforeImport));
    db.disconnect();
    QString failure;
    try {
        Ui::runWithProgress(QStringLiteral("Odtwarzanie bazy %1 z kopii…").arg(name),
                            [&](const std::atomic_bool& cancelled) { ServerBackup::fromFile(source, name, db.credentials(), &cancelled); }, this);
    } catch (const AppError& e) {
        failure = e.text();
        // The server may have dropped the database before the restore failed: the kept copy goes back.
        try {
            WaitCursor wait;
            ServerBackup::fromFile(QLatin1String(BeforeImport), name, db.credentials());
        } catch (const AppError& again) {
            failure += QStringLiteral("\n\nPrzywrócenie poprzedniej bazy również się nie udało; jej kopia jest w pliku %1.\n%2")
                           .arg(QLatin1String(BeforeImport), again.text());
        }
    }
    db.connect(name);
    if (!failure.isEmpty()) throw AppError(QStringLiteral("Import bazy nie powiódł się.\n\n") + failure);
}

void TForm1::checkBackup(const QString& path)
{
    // The engine opens the backup and finds this program's version row in it; an empty, damaged or
    // foreign file is refused before anything is replaced.
    // It is checked on a copy: attaching writes to a database file, and a backup may be read-only.
    WaitCursor wait;
    QString problem;
    QTemporaryDir scratch;
    try {
        const QString copy = scratch.filePath(QStringLiteral("sprawdzana_kopia.GDB"));
        Files::copyAtomically(path, copy);
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        Database backup(db.credentials());
        backup.connect(copy);
        if (!Conf::version(backup)) problem = QStringLiteral("brak wersji bazy w tabeli Conf");
        backup.disconnect();
    } catch (const AppError& e) {
        problem = e.text();
    }
    if (!problem.isEmpty())
        throw AppError(QStringLiteral("Plik %1 nie jest poprawną kopią bazy tego programu. Baza nie została zmieniona.\n\n%2")
                           .arg(path, problem));
}

void TForm1::BitBtn3Click()
{
    if (Messages::ask(QStringLiteral("Czy zrobic kopie bazy?"), QStringLiteral("Backup"))) {
        // A copy that cannot be made is reported; the program still ends, its database untouched.
        guard([this] {
            QDir().mkpath(QLatin1String(BackupFolder));
            backupTo(QLatin1String(BackupCopy));
            Messages::info(QLatin1String(BackupDone));
        });
    }
    close();
}

void TForm1::EksportBazyDanych1Click()
{
    rememberRow();
    if (!Messages::ask(QStringLiteral("Czy zrobic kopie bazy?"), QStringLiteral("Backup"))) return;
    if (!QDir().mkpath(QLatin1String(BackupFolder)))
        throw AppError(QStringLiteral("Nie można utworzyć katalogu ") + QLatin1String(BackupFolder));
    backupTo(QLatin1String(BackupCopy));
    Messages::info(QLatin1String(BackupDone));
    backToUnsettled();
}

void TForm1::ImportBazyDanych1Click()
{
    if (!Messages::ask(QStringLiteral("Czy napewno wgrac bazę z archiwum?\rUwaga nie zapisane dane zostaną utracone!"),
                       QStringLiteral("Import Danych")))
        return;
    requireOwnConnection();
    if (!QFile::exists(QLatin1String(BackupCopy)))
        throw AppError(QStringLiteral("Brak kopii zapasowej %1. Baza nie została zmieniona.").arg(QLatin1String(BackupCopy)));
    checkBackup(QLatin1String(BackupCopy));
    // The file being replaced is kept first, so an import can be undone.
    if (db.onServer()) {
        restoreOnServer(QLatin1String(BackupCopy));
    } else {
        backupTo(QLatin1String(BeforeImport));
        WaitCursor wait;
        LocalBackup::replaceWith(db, QLatin1String(BackupCopy));
    }
    Messages::info(QStringLiteral("Baza zostala wgrana pomyslnie"));
    RB_Nroz->setChecked(true);
    Pokaz();
    Saldo();
}
