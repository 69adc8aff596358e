#pragma once
#include "platform/db/Database.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Messages.h"
#include <QDialog>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <deque>
#include <functional>
#include <memory>
#include <ostream>

// Failures show texts as texts, not as their bytes.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// A fresh copy of a freshly built database in a folder of its own.
class TestDb {
public:
    enum class Kind { Delivered, Base };
    explicit TestDb(Kind kind = Kind::Delivered, bool connect = true);
    ~TestDb();
    QString dir() const { return dir_.path(); }
    QString path() const { return path_; }
    Database& db() { return *db_; }
    void exec(const QString& sql);
    QVariant scalar(const QString& sql);
    int count(const QString& sql) { return scalar(sql).toInt(); }
    // Seed rows, each with its values in view: an employee, a company car.
    void addEmployee(qint64 id, const QString& firstName, const QString& lastName, const QString& position);
    void addCar(qint64 id, const QString& maker, const QString& model, const QString& engine, const QString& year,
                const QString& registration, const QString& status = QStringLiteral("aktywny"));
    // Writes conf.txt (exactly these bytes) into the folder and makes it the working folder.
    void makeWorkingFolder(const QByteArray& confText);
    void makeWorkingFolder() { makeWorkingFolder(path_.toUtf8()); }

private:
    QTemporaryDir dir_;
    QString path_;
    QString previousDir_;
    std::unique_ptr<Database> db_;
};

// Runs isql-fb (an independent client) on a closed database file and returns what it printed.
QString isql(const QString& path, const QString& sql);

// Runs the event loop until `done` holds or `timeoutMs` passed; returns whether it holds.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 30000);

// One entry of a zip file (XLSX, ODS) as text; empty when missing.
QString readZipEntry(const QString& zipPath, const QString& entry);
// The text of a PDF, read by pdftotext.
QString pdfText(const QString& pdfPath);

// An e-invoice file's text as the national system issues it (structure FA(3)): seller "Stacja Paliw
// Północ Sp. z o.o." with tax number `nip`, invoice FA/77/04/2026 of 2026-04-03, 345.00 gross in
// `currency`, items "Olej napędowy ON" (48.20 l, net 270.73 at 23 %) and "Kawa" (12.00 gross).
QString sampleEInvoice(const QString& nip, const QString& currency = QStringLiteral("PLN"));

// Answers the file dialogs with a fixed path (empty: cancelled).
class ScriptedFiles : public FileChooser {
public:
    ScriptedFiles() { previous_ = FileDialogs::setChooser(this); }
    ~ScriptedFiles() override { FileDialogs::setChooser(previous_); }
    QString open(QWidget*, const QString&, const QString&, const QString&) override { return answer; }
    QString save(QWidget*, const QString&, const QString&, const QString&) override { return answer; }
    QStringList openMany(QWidget*, const QString&, const QString&, const QString&) override { return answers; }
    QString answer;
    QStringList answers;  // for a choice of several files

private:
    FileChooser* previous_;
};

// Records every message box and answers questions from a queue (default: Yes).
class ScriptedMessages : public MessageSink {
public:
    struct Box { QString kind, text, caption; };
    ScriptedMessages() { previous_ = Messages::setSink(this); }
    ~ScriptedMessages() override { Messages::setSink(previous_); }
    void info(const QString& text) override
    {
        checkNoActionOpen(text);
        boxes.push_back({QStringLiteral("info"), text, {}});
    }
    bool ask(const QString& text, const QString& caption) override
    {
        checkNoActionOpen(text);
        boxes.push_back({QStringLiteral("ask"), text, caption});
        if (answers.empty()) return true;
        bool a = answers.front();
        answers.pop_front();
        return a;
    }
    void error(const QString& text) override
    {
        checkNoActionOpen(text);
        boxes.push_back({QStringLiteral("error"), text, {}});
    }
    // A box shown while a transaction is open keeps it open while the user reads: a fault.
    static void checkNoActionOpen(const QString& text);
    QStringList texts(const QString& kind) const;
    QStringList errors() const { return texts(QStringLiteral("error")); }
    std::vector<Box> boxes;
    std::deque<bool> answers;

private:
    MessageSink* previous_;
};

// Instead of a modal loop, calls a script on every window a handler shows; a window the script
// leaves open is then closed by its close box.
class ScriptedModal : public ModalHandler {
public:
    explicit ScriptedModal(std::function<int(QDialog&)> script = {}) : script_(std::move(script))
    {
        previous_ = ModalHost::setHandler(this);
    }
    ~ScriptedModal() override { ModalHost::setHandler(previous_); }
    int show(QDialog& d) override;
    QStringList shown;  // captions, in order

private:
    std::function<int(QDialog&)> script_;
    ModalHandler* previous_;
};
