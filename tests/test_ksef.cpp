// The company's purchase invoices fetched from the national e-invoice system, against a loopback
// peer of the tests' own that keeps the documented endpoints the program uses: its own key pair (it
// decrypts the token and checks the challenge's timestamp), paging, a "too many requests" answer
// with its waiting time, an access token that expires, a broken invoice.
#include "AppFixture.h"
#include "HttpPeer.h"
#include "core/Main.h"
#include "invoices/ImportEFaktur.h"
#include "invoices/Ksef.h"
#include "invoices/KsefForms.h"
#include "platform/Error.h"
#include "platform/db/Settings.h"
#include <QComboBox>
#include <QDateEdit>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMutex>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

namespace {
const QString Token = QStringLiteral("20261201-EC-2A5B7C9D11-7E3F2A1B4C-9D|nip-5250000000|0f9e8d7c6b5a4f3e2d1c0b9a8f7e6d5c");
const QString Nip = QStringLiteral("5250000000");

// A national system number with its check sum (CRC-8, polynomial 0x07) right.
QString ksefNumber(const QString& seller, const QString& day, int n)
{
    const QString body = QStringLiteral("%1-%2-%3").arg(seller, day).arg(n, 12, 16, QLatin1Char('0')).toUpper();
    quint8 crc = 0;
    for (const char byte : body.toLatin1()) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80 ? quint8((crc << 1) ^ 0x07) : quint8(crc << 1);
    }
    return body + QStringLiteral("-%1").arg(uint(crc), 2, 16, QLatin1Char('0')).toUpper();
}

// The service: its key pair and certificate, the invoices it holds, and what it was asked.
class KsefPeer {
public:
    KsefPeer()
    {
        key_ = EVP_RSA_gen(2048);
        X509* cert = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), 0);
        X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
        X509_set_pubkey(cert, key_);
        X509_NAME_add_entry_by_txt(X509_get_subject_name(cert), "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("KSeF test"), -1, -1, 0);
        X509_set_issuer_name(cert, X509_get_subject_name(cert));
        X509_sign(cert, key_, EVP_sha256());
        unsigned char* der = nullptr;
        const int length = i2d_X509(cert, &der);
        certificate_ = QByteArray(reinterpret_cast<char*>(der), length).toBase64();
        OPENSSL_free(der);
        X509_free(cert);
        peer.setHandler([this](const HttpPeer::Request& r) { return answer(r); });
    }
    ~KsefPeer() { EVP_PKEY_free(key_); }
    QString address() const { return peer.address() + QStringLiteral("/v2"); }

    HttpPeer peer;
    QMap<QString, QByteArray> invoices;  // by KSeF number, in order
    QStringList asked;                   // "METHOD path"
    QString tokenSeen;                   // the token as the service decrypted it
    bool tooManyOnce = true, expireOnce = true;

private:
    static HttpPeer::Reply json(int status, const QJsonValue& v)
    {
        return {status, v.isArray() ? QJsonDocument(v.toArray()).toJson() : QJsonDocument(v.toObject()).toJson()};
    }
    static HttpPeer::Reply refused(int status, const QString& text)
    {
        return json(status, QJsonObject{{QStringLiteral("exception"),
                                         QJsonObject{{QStringLiteral("exceptionDetailList"),
                                                      QJsonArray{QJsonObject{{QStringLiteral("exceptionCode"), 21405},
                                                                             {QStringLiteral("exceptionDescription"), text}}}}}}});
    }
    QByteArray decrypt(const QByteArray& base64)
    {
        const QByteArray in = QByteArray::fromBase64(base64);
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key_, nullptr);
        EVP_PKEY_decrypt_init(ctx);
        EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_OAEP_PADDING);
        EVP_PKEY_CTX_set_rsa_oaep_md(ctx, EVP_sha256());
        EVP_PKEY_CTX_set_rsa_mgf1_md(ctx, EVP_sha256());
        size_t length = 0;
        QByteArray out;
        if (EVP_PKEY_decrypt(ctx, nullptr, &length, reinterpret_cast<const unsigned char*>(in.constData()), size_t(in.size())) > 0) {
            out.resize(qsizetype(length));
            if (EVP_PKEY_decrypt(ctx, reinterpret_cast<unsigned char*>(out.data()), &length, reinterpret_cast<const unsigned char*>(in.constData()),
                                 size_t(in.size())) > 0)
                out.resize(qsizetype(length));
            else
                out.clear();
        }
        EVP_PKEY_CTX_free(ctx);
        return out;
    }
    std::optional<HttpPeer::Reply> answer(const HttpPeer::Request& r)
    {
        QMutexLocker lock(&mutex_);
        asked << QString::fromLatin1(r.method) + QLatin1Char(' ') + r.path;
        const QString path = r.path.section(QLatin1Char('?'), 0, 0).mid(3);  // after "/v2"
        const QString bearer = QString::fromLatin1(r.headers.value("authorization")).remove(QStringLiteral("Bearer "));
        const QJsonObject body = QJsonDocument::fromJson(r.body).object();
        if (path == QLatin1String("/auth/challenge"))
            return json(200, QJsonObject{{QStringLiteral("challenge"), QStringLiteral("20261213-CR-1A2B3C4D5E-6F7A8B9C0D-11")},
                                         {QStringLiteral("timestamp"), QStringLiteral("2026-12-13T10:00:00.1234567+00:00")},
                                         {QStringLiteral("timestampMs"), double(Stamp)}});
        if (path == QLatin1String("/security/public-key-certificates"))
            return json(200, QJsonArray{QJsonObject{{QStringLiteral("certificate"), QStringLiteral("AAAA")},
                                                    {QStringLiteral("usage"), QJsonArray{QStringLiteral("SymmetricKeyEncryption")}}},
                                        QJsonObject{{QStringLiteral("certificate"), QString::fromLatin1(certificate_)},
                                                    {QStringLiteral("usage"), QJsonArray{QStringLiteral("KsefTokenEncryption")}}}});
        if (path == QLatin1String("/auth/ksef-token")) {
            const QByteArray plain = decrypt(body.value(QStringLiteral("encryptedToken")).toString().toLatin1());
            const QString nip = body.value(QStringLiteral("contextIdentifier")).toObject().value(QStringLiteral("value")).toString();
            tokenSeen = QString::fromUtf8(plain.left(plain.lastIndexOf('|')));
            good_ = plain.endsWith("|" + QByteArray::number(Stamp)) && tokenSeen == Token && nip == Nip;
            return json(202, QJsonObject{{QStringLiteral("referenceNumber"), QStringLiteral("20261213-AU-0A1B2C3D4E-5F6A7B8C9D-01")},
                                         {QStringLiteral("authenticationToken"), QJsonObject{{QStringLiteral("token"), QStringLiteral("auth-1")}}}});
        }
        if (path.startsWith(QLatin1String("/auth/20261213-AU-"))) {
            if (bearer != QLatin1String("auth-1")) return refused(401, QStringLiteral("Brak uwierzytelnienia"));
            const int code = !good_ ? 450 : polls_++ == 0 ? 100 : 200;
            return json(200, QJsonObject{{QStringLiteral("status"), QJsonObject{{QStringLiteral("code"), code},
                                                                               {QStringLiteral("description"),
                                                                                code == 450 ? QStringLiteral("Uwierzytelnianie zakończone niepowodzeniem z powodu błędnego tokenu")
                                                                                            : QStringLiteral("Uwierzytelnianie w toku")}}}});
        }
        if (path == QLatin1String("/auth/token/redeem"))
            return json(200, QJsonObject{{QStringLiteral("accessToken"), QJsonObject{{QStringLiteral("token"), QStringLiteral("access-1")}}},
                                         {QStringLiteral("refreshToken"), QJsonObject{{QStringLiteral("token"), QStringLiteral("refresh-1")}}}});
        if (path == QLatin1String("/auth/token/refresh")) {
            if (bearer != QLatin1String("refresh-1")) return refused(401, QStringLiteral("Nieprawidłowy token odświeżania"));
            return json(200, QJsonObject{{QStringLiteral("accessToken"), QJsonObject{{QStringLiteral("token"), QStringLiteral("access-2")}}}});
        }
        const bool valid = bearer == QLatin1String("access-2") || (bearer == QLatin1String("access-1") && !expired_);
        if (path == QLatin1String("/invoices/query/metadata")) {
            if (!valid) return refused(401, QStringLiteral("Token dostępu wygasł"));
            if (tooManyOnce) {
                tooManyOnce = false;
                HttpPeer::Reply r = refused(429, QStringLiteral("Przekroczono limit zapytań"));
                r.headers << "Retry-After: 1";
                return r;
            }
            const int page = r.path.section(QStringLiteral("pageOffset="), 1).section(QLatin1Char('&'), 0, 0).toInt();
            if (page == 1 && expireOnce) {  // the access token runs out between the pages
                expireOnce = false;
                expired_ = true;
                return refused(401, QStringLiteral("Token dostępu wygasł"));
            }
            const QStringList numbers = invoices.keys();
            QJsonArray listed;
            for (int i = page * 2; i < std::min<int>(int(numbers.size()), page * 2 + 2); ++i)
                listed << QJsonObject{{QStringLiteral("ksefNumber"), numbers[i]}, {QStringLiteral("invoiceNumber"), QStringLiteral("F/%1").arg(i)},
                                      {QStringLiteral("issueDate"), QStringLiteral("2026-04-03")},
                                      {QStringLiteral("seller"), QJsonObject{{QStringLiteral("nip"), QStringLiteral("5840252914")}, {QStringLiteral("name"), QStringLiteral("Sprzedawca")}}}};
            return json(200, QJsonObject{{QStringLiteral("hasMore"), (page + 1) * 2 < numbers.size()}, {QStringLiteral("invoices"), listed}});
        }
        if (path.startsWith(QLatin1String("/invoices/ksef/"))) {
            if (!valid) return refused(401, QStringLiteral("Token dostępu wygasł"));
            const QString number = path.mid(15);
            if (!invoices.contains(number)) return refused(404, QStringLiteral("Nie znaleziono faktury"));
            HttpPeer::Reply reply{200, invoices.value(number)};
            reply.contentType = "application/xml";
            return reply;
        }
        return std::nullopt;
    }
    static constexpr qint64 Stamp = 1797156000123;
    EVP_PKEY* key_ = nullptr;
    QByteArray certificate_;
    QMutex mutex_;
    bool good_ = false, expired_ = false;
    int polls_ = 0;
};

class Ksef_ : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        t.exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Nr_Del\",\"Hotel\",\"Roz\",\"Data_Od\",\"Data_Do\") "
                              "VALUES ('6','1','D/6','1','0','2026-04-01','2026-04-05')"));
        t.db().action([&] { Ksef::storeConfig(t.db(), {QStringLiteral("test"), ksef.address(), Nip}); });
        for (int i = 1; i <= 3; ++i) {
            QString xml = sampleEInvoice(QStringLiteral("5840252914"));
            xml.replace(QStringLiteral("FA/77/04/2026"), QStringLiteral("FA/%1/04/2026").arg(i));
            ksef.invoices.insert(ksefNumber(QStringLiteral("5840252914"), QStringLiteral("20260403"), i), xml.toUtf8());
        }
        ksef.invoices.insert(ksefNumber(QStringLiteral("5840252914"), QStringLiteral("20260403"), 4), "<Faktura><Fa>");  // broken
        windows->Form1->CurrentEmployeeId = 1;
    }
    // "Pobierz z KSeF…" with `token`; the import table's states, in order (empty: nothing fetched).
    QStringList fetch(const QString& token)
    {
        QStringList states;
        ScriptedModal modal([&](QDialog& d) {
            if (auto* f = qobject_cast<TKsefFetchForm*>(&d)) {
                f->Od->setDate(QDate(2026, 4, 1));
                f->Do->setDate(QDate(2026, 4, 30));
                f->Token->setText(token);
                f->Pobierz->click();
                return f->result();
            }
            if (auto* w = qobject_cast<TImportEFaktur*>(&d)) {
                for (int r = 0; r < w->Tabela->rowCount(); ++r) states << w->Tabela->item(r, TImportEFaktur::StatusColumn)->text();
                w->Importuj_btnClick();
                return int(QDialog::Accepted);
            }
            return 0;
        });
        windows->Form1->PobierzKsef1Click();
        return states;
    }
    KsefPeer ksef;
};
}

// A month of purchase invoices is fetched (the token encrypted with the service's key, a wait for
// "too many requests", an access token renewed between the pages), shown in the import table and
// booked once; fetched again, they are already booked. The token is in no file and not in the database.
TEST_F(Ksef_, AMonthIsFetchedBookedOnceAndTheTokenIsKeptNowhere)
{
    const QStringList states = fetch(Token);
    EXPECT_TRUE(messages.errors().isEmpty()) << errorsText();
    EXPECT_EQ(ksef.tokenSeen, Token);
    EXPECT_EQ(states, (QStringList{"nowa", "nowa", "nowa", "nieczytelna"}));
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Faktury\" where \"ID_D\"=6")), 3);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"FakturyKSeF\" where \"Tabela\"='Faktury'")), 3);
    EXPECT_TRUE(ksef.asked.contains(QStringLiteral("POST /v2/auth/token/refresh")));
    EXPECT_EQ(ksef.asked.filter(QStringLiteral("/invoices/query/metadata")).size(), 4);  // 429, page 0, 401, page 1

    // Again: all are already booked, nothing is written twice.
    ksef.expireOnce = false;
    EXPECT_EQ(fetch(Token), (QStringList{"już zaksięgowana", "już zaksięgowana", "już zaksięgowana", "nieczytelna"}));
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Faktury\" where \"ID_D\"=6")), 3);

    // The token is nowhere: not in the working folder's files, not in the database file.
    t.db().disconnect();
    windows->Form1->hide();
    QDirIterator files(QDir::currentPath(), QDir::Files, QDirIterator::Subdirectories);
    int read = 0;
    while (files.hasNext()) {
        QFile f(files.next());
        if (!f.open(QIODevice::ReadOnly)) continue;
        ++read;
        EXPECT_FALSE(f.readAll().contains(Token.section(QLatin1Char('|'), 2).toUtf8())) << f.fileName().toStdString();
    }
    QFile database(t.path());
    ASSERT_TRUE(database.open(QIODevice::ReadOnly));
    EXPECT_FALSE(database.readAll().contains(Token.section(QLatin1Char('|'), 2).toUtf8()));
    EXPECT_GT(read, 3);
}

// A wrong token is refused with the service's reason in Polish (the token itself never in a
// message); the company's tax number is needed before anything is asked; the settings window keeps
// the environment, its address and the tax number.
TEST_F(Ksef_, RefusalsAreSaidInPolish)
{
    EXPECT_TRUE(fetch(QStringLiteral("zly-token")).isEmpty());
    ASSERT_EQ(messages.errors().size(), 1);
    EXPECT_TRUE(messages.errors()[0].startsWith(QStringLiteral("KSeF nie przyjął tokenu (450): Uwierzytelnianie zakończone niepowodzeniem")))
        << errorsText();
    EXPECT_FALSE(messages.errors()[0].contains(QStringLiteral("zly-token")));
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Faktury\" where \"ID_D\"=6")), 0);

    // Without the company's tax number nothing is asked of the service.
    const std::atomic_bool cancelled{false};
    Ksef::Session session({QStringLiteral("test"), ksef.address(), QString()}, cancelled);
    const int asked = int(ksef.asked.size());
    try {
        session.logIn(Token);
        ADD_FAILURE();
    } catch (const AppError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Wpisz NIP firmy (10 cyfr) w Opcje > KSeF…, zanim pobierzesz faktury z KSeF."));
    }
    EXPECT_EQ(ksef.asked.size(), asked);

    // "Opcje" > "KSeF…" keeps the environment, its address and the tax number as typed with dashes.
    messages.boxes.clear();
    ScriptedModal modal([&](QDialog& d) {
        if (auto* f = qobject_cast<TKsefSettingsForm*>(&d)) {
            f->Srodowisko->setCurrentText(QStringLiteral("demo"));
            EXPECT_EQ(f->Adres->text(), QStringLiteral("https://api-demo.ksef.mf.gov.pl/v2"));
            f->Nip->setText(QStringLiteral("525-000-00"));
            f->Zapisz->click();
            f->Nip->setText(QStringLiteral("525-000-00-00"));
            f->Zapisz->click();
        }
        return 0;
    });
    windows->Form1->Ksef1Click();
    EXPECT_EQ(messages.errors(), QStringList{QStringLiteral("NIP firmy: wpisz 10 cyfr.")});
    const Ksef::Config stored = Ksef::config(t.db());
    EXPECT_EQ(stored.environment, QStringLiteral("demo"));
    EXPECT_EQ(stored.address, QStringLiteral("https://api-demo.ksef.mf.gov.pl/v2"));
    EXPECT_EQ(stored.nip, Nip);
}
