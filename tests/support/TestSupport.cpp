/*
 * Builds the test environment. TestDb copies a prebuilt database file into a temporary folder,
 * opens its own connection and seeds rows through statements that are each committed. The free
 * helpers read back what the program produced: isql-fb on the database, libzip on spreadsheets and
 * pdftotext on PDFs. waitUntil spins the event loop until a condition holds. ScriptedMessages
 * records message boxes and answers questions from a queue. ScriptedModal stands in for a modal
 * loop: it runs a script on the shown dialog, then rejects the dialog if it is still open.
 */
#include "TestSupport.h"
#include "platform/Error.h"
#include "platform/db/DataSet.h"
#include "platform/db/Sql.h"
#include "platform/db/Statement.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <zip.h>

TestDb::TestDb(Kind kind, bool connect)
{
    // DELIVERED_DB and BASE_DB are paths fixed at build time; the copy keeps each test's writes
    // away from them.
    const QString source = kind == Kind::Delivered ? QStringLiteral(DELIVERED_DB) : QStringLiteral(BASE_DB);
    path_ = dir_.filePath(QStringLiteral("DELEGACJA.GDB"));
    // QFile::copy refuses an existing target, and the fresh temporary folder guarantees there is
    // none. If this throws, the member destructors remove the folder.
    if (!QFile::copy(source, path_)) throw AppError(QStringLiteral("cannot copy ") + source);
    // The copy keeps the source's permissions, which may be read-only, so the owner is given write
    // access for the engine to open the file for writing.
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
    // The Database object is created even when `connect` is false, so db() can always be
    // dereferenced.
    db_ = std::make_unique<Database>();
    if (connect) {
        db_->connect(path_);
        // The test's own statements set the scene (a settled trip with its invoices) as the database
        // tool does: past the rules, without a trail. The program's windows use their own connection.
        db_->setFlag(Database::FlagScope::Session, QStringLiteral("DELEGACJE_NARZEDZIE"));
    }
}

TestDb::~TestDb()
{
    // The connection is dropped first, before the working folder is restored and before dir_
    // (destroyed last) deletes the file it holds.
    db_.reset();
    // This only runs if makeWorkingFolder changed the folder.
    if (!previousDir_.isEmpty()) QDir::setCurrent(previousDir_);
}

void TestDb::exec(const QString& sql)
{
    // The test's own set-up writes as a tool does, each statement committed on its own.
    db_->define([&] { Statement(*db_).exec(sql); });
}

void TestDb::addEmployee(qint64 id, const QString& firstName, const QString& lastName, const QString& position)
{
    // The id goes in as a number and the texts are quoted. Passing the three strings to one arg
    // call fills %2 to %4 in a single pass, so a name that itself contains "%3" is not substituted
    // again.
    exec(QStringLiteral("INSERT INTO \"Pracownicy\" (\"ID_P\",\"Imie\",\"Nazwisko\",\"Stanowisko\") VALUES (%1,'%2','%3','%4')")
             .arg(id)
             .arg(Sql::quote(firstName), Sql::quote(lastName), Sql::quote(position)));
}

void TestDb::addCar(qint64 id, const QString& maker, const QString& model, const QString& engine, const QString& year,
                    const QString& registration, const QString& status)
{
    exec(QStringLiteral("INSERT INTO \"Samochody\" (\"ID_S\",\"Producent\",\"Marka\",\"Pojemnosc\",\"Rok\",\"Nr_rej\",\"Status\") "
                        "VALUES (%1,'%2','%3','%4','%5','%6','%7')")
             .arg(id)
             .arg(Sql::quote(maker), Sql::quote(model), Sql::quote(engine), Sql::quote(year), Sql::quote(registration), Sql::quote(status)));
}

// count() turns this result into an int, so a NULL or non-numeric value becomes 0.
QVariant TestDb::scalar(const QString& sql)
{
    Statement st(*db_);
    st.exec(sql);
    return st.value();
}

void TestDb::makeWorkingFolder(const QByteArray& confText)
{
    QFile conf(dir_.filePath(QStringLiteral("conf.txt")));
    // The call fails both when the file cannot be opened and on a short write, so conf.txt is
    // never left partly written without an error.
    if (!conf.open(QIODevice::WriteOnly) || conf.write(confText) != confText.size()) throw AppError(QStringLiteral("conf.txt"));
    conf.close();
    // Only the first call records the folder, so after repeated calls the destructor still returns
    // to the original one.
    if (previousDir_.isEmpty()) previousDir_ = QDir::currentPath();
    QDir::setCurrent(dir_.path());
}

QString isql(const QString& path, const QString& sql)
{
    QProcess p;
    // The arguments ask for quiet output and the UTF8 character set, with the database path last.
    p.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-ch"), QStringLiteral("UTF8"), path});
    p.waitForStarted();
    p.write(sql.toUtf8());
    p.write("\n");
    // Closing stdin gives isql its end of input, so it runs the script and exits instead of
    // waiting for more lines.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    // Errors are appended to the output so tests can look for them in one text. If the tool cannot
    // start or times out after 60 s, this is whatever was read so far, possibly empty.
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

void ScriptedMessages::checkNoActionOpen(const QString& text)
{
    // ADD_FAILURE marks the test failed but lets it go on, so the remaining boxes are still
    // recorded.
    if (Database::anyActionOpen()) ADD_FAILURE() << "message box inside an open action: " << text.toStdString();
}

// Returns the texts of the boxes of one kind, in the order they were shown.
QStringList ScriptedMessages::texts(const QString& kind) const
{
    QStringList out;
    for (const Box& b : boxes)
        if (b.kind == kind) out << b.text;
    return out;
}

int ScriptedModal::show(QDialog& d)
{
    shown << d.windowTitle();
    // The window runs its show handler as it would when shown for real.
    d.show();
    // With no script the dialog counts as cancelled.
    const int result = script_ ? script_(d) : int(QDialog::Rejected);
    // A window the script left open is closed as the user would close it: by its close box.
    if (d.isVisible()) d.reject();
    return result;
}

QString readZipEntry(const QString& zipPath, const QString& entry)
{
    int error = 0;
    // A zip that cannot be opened gives an empty text, the same as a missing entry.
    zip_t* zip = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &error);
    if (!zip) return QString();
    QByteArray bytes;
    zip_stat_t st;
    // The entry is looked up by its UTF-8 name; its size from zip_stat decides how many bytes are
    // read.
    if (zip_stat(zip, entry.toUtf8().constData(), 0, &st) == 0) {
        if (zip_file_t* f = zip_fopen(zip, entry.toUtf8().constData(), 0)) {
            bytes.resize(qsizetype(st.size));
            zip_fread(f, bytes.data(), st.size);
            zip_fclose(f);
        }
    }
    zip_close(zip);
    return QString::fromUtf8(bytes);
}

QString pdfText(const QString& pdfPath)
{
    QProcess p;
    // "-layout" keeps columns side by side, and "-" sends the text to stdout. stderr is not read,
    // so a failure yields an empty text.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // done is checked before the clock, so a condition that already holds returns true without
    // processing any events. Each round processes events for up to 20 ms, then sleeps 5 ms.
    while (!done()) {
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// An e-invoice as the national system issues it (structure FA(3)), with the values given.
QString sampleEInvoice(const QString& nip, const QString& currency)
{
    // Only the seller's tax number (%1) and the currency (%2) vary. The totals agree: 280.49 net
    // plus 64.51 tax is 345.00 gross. The second line is priced by its gross value alone.
    return QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Faktura xmlns=\"http://crd.gov.pl/wzor/2025/06/25/13775/\">"
        "<Naglowek><KodFormularza kodSystemowy=\"FA (3)\" wersjaSchemy=\"1-0E\">FA</KodFormularza><WariantFormularza>3</WariantFormularza></Naglowek>"
        "<Podmiot1><DaneIdentyfikacyjne><NIP>%1</NIP><Nazwa>Stacja Paliw Północ Sp. z o.o.</Nazwa></DaneIdentyfikacyjne>"
        "<Adres><KodKraju>PL</KodKraju><AdresL1>ul. Długa 5</AdresL1><AdresL2>80-831 Gdańsk</AdresL2></Adres></Podmiot1>"
        "<Podmiot2><DaneIdentyfikacyjne><NIP>5250000000</NIP><Nazwa>Nabywca</Nazwa></DaneIdentyfikacyjne></Podmiot2>"
        "<Fa><KodWaluty>%2</KodWaluty><P_1>2026-04-03</P_1><P_2>FA/77/04/2026</P_2><P_13_1>280.49</P_13_1><P_14_1>64.51</P_14_1>"
        "<P_15>345.00</P_15>"
        "<FaWiersz><NrWierszaFa>1</NrWierszaFa><P_7>Olej napędowy ON</P_7><P_8A>l</P_8A><P_8B>48.20</P_8B><P_11>270.73</P_11><P_12>23</P_12></FaWiersz>"
        "<FaWiersz><NrWierszaFa>2</NrWierszaFa><P_7>Kawa</P_7><P_8A>szt.</P_8A><P_8B>2</P_8B><P_11A>12.00</P_11A><P_12>23</P_12></FaWiersz>"
        "</Fa></Faktura>\n")
        .arg(nip, currency);
}
