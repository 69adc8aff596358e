#pragma once
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

class Database;

// The company's purchase invoices fetched from the national e-invoice system (KSeF, API version 2):
// a KSeF token logs in (encrypted with the ministry's public key for tokens, RSA-OAEP with SHA-256,
// never kept: it is typed for each fetch), the invoices where the company is the buyer are listed by
// their dates page by page, and each one's XML is fetched by its KSeF number. Errors are said in
// Polish, with the service's own description; a "too many requests" answer is waited out as the
// service says; an expired access token is renewed.
namespace Ksef {
// The environment and the company's tax number, kept in the settings ("Opcje" > "KSeF…").
struct Config {
    QString environment;  // "test", "demo" or "produkcja"
    QString address;      // the API's address, by the environment unless set
    QString nip;          // the company's tax number, digits
};
QStringList environments();
QString defaultAddress(const QString& environment);
Config config(Database& db);
void storeConfig(Database& db, const Config& config);

// One purchase invoice found by the metadata query.
struct Found {
    QString ksefNumber;
    QString invoiceNumber;
    QString seller;
    QDate issued;
};

class Session {
public:
    using Progress = std::function<void(const QString& what)>;
    Session(const Config& config, const std::atomic_bool& cancelled, Progress progress = {});
    // Logs in with the KSeF token: challenge, public key, the token's request, its status, the
    // access token. Throws AppError in Polish when refused.
    void logIn(const QString& token);
    // The purchase invoices issued between the two days, every page of them.
    QList<Found> purchases(const QDate& from, const QDate& to);
    // An invoice's XML.
    QByteArray invoice(const QString& ksefNumber);

    static constexpr int RequestSeconds = 30;  // the time limit of each request

private:
    struct Reply;
    Reply call(const QByteArray& method, const QString& path, const QByteArray& body, const QString& bearer, bool renewable);
    Config config_;
    const std::atomic_bool& cancelled_;
    Progress progress_;
    QString access_, refresh_;
};

// Fetches the purchase invoices of the days into `folder`, each as "<KSeF number>.xml" (the form the
// e-invoice reader takes the number from); the files' paths. `report` tells how far it is.
QStringList fetch(const Config& config, const QString& token, const QDate& from, const QDate& to, const QString& folder,
                  const std::atomic_bool& cancelled, const std::function<void(int done, int total)>& report);

// The RSA-OAEP (SHA-256) encryption of `plain` with the public key of a DER certificate; base64.
QByteArray encryptForService(const QByteArray& certificateDer, const QByteArray& plain);
}
