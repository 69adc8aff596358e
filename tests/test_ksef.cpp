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
#include <QCheckBox>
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
    // The body is the seller, the day and `n` as twelve zero-padded hex digits, all upper case;
    // for example, seller "5840252914", day "20260402" and n = 1 give
    // "5840252914-20260402-000000000001", and n = 30 ends in "00000000001E".
    const QString body = QStringLiteral("%1-%2-%3").arg(seller, day).arg(n, 12, 16, QLatin1Char('0')).toUpper();
    // CRC-8 computed bit by bit, most significant bit first, starting from 0 with no final XOR:
    // each byte is XORed into `crc`, then on each of eight shifts the polynomial 0x07 is XORed in
    // whenever the top bit was set.
    quint8 crc = 0;
    for (const char byte : body.toLatin1()) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80 ? quint8((crc << 1) ^ 0x07) : quint8(crc << 1);
    }
    // The check sum is appended as exactly two upper-case hex digits, zero-padded, so a sum of 10
    // gives "-0A".
    return body + QStringLiteral("-%1").arg(uint(crc), 2, 16, QLatin1Char('0')).toUpper();
}

// The service: its key pair and certificate, the invoices it holds, and what it was asked.
class KsefPeer {
public:
    // Makes a fresh 2048-bit RSA key and a self-signed certificate valid for one day (86400
    // seconds) around it, keeps the certificate as base64 DER for the certificates endpoint, and
    // routes every request of the loopback peer to `answer`.
    KsefPeer()
    {
        key_ = EVP_RSA_gen(2048);
        X509* cert = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), 0);
        X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
        X509_set_pubkey(cert, key_);
        X509_NAME_add_entry_by_txt(X509_get_subject_name(cert), "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("KSeF test"), -1, -1, 0);
        // Self-signed: the issuer is the subject itself and the certificate is signed with its own
        // key.
        X509_set_issuer_name(cert, X509_get_subject_name(cert));
        X509_sign(cert, key_, EVP_sha256());
        unsigned char* der = nullptr;
        // With `der` null, `i2d_X509` allocates the buffer itself, so it is released with
        // `OPENSSL_free` after being copied into the base64 text.
        const int length = i2d_X509(cert, &der);
        certificate_ = QByteArray(reinterpret_cast<char*>(der), length).toBase64();
        OPENSSL_free(der);
        X509_free(cert);
        peer.setHandler([this](const HttpPeer::Request& r) { return answer(r); });
    }
    ~KsefPeer() { EVP_PKEY_free(key_); }
    // Every path the program is given starts with "/v2", which `answer` strips off again with
    // `mid(3)`.
    QString address() const { return peer.address() + QStringLiteral("/v2"); }

    HttpPeer peer;
    // A QMap keeps its keys sorted, so paging follows the numbers' text order; with one seller
    // that is by day, then by `n`, which puts invoice 6 (21 April) after 7 to 30 (8 April).
    QMap<QString, QByteArray> invoices;  // by KSeF number, in order
    // The full path is kept, query included, so the test can count metadata queries with `filter`.
    QStringList asked;                   // "METHOD path"
    // Everything before the last '|' of the decrypted text; empty when decryption fails.
    QString tokenSeen;                   // the token as the service decrypted it
    // The first metadata query is answered with 429, and the first request for page 1 with 401,
    // which also marks "access-1" expired; the test clears `expireOnce` before fetching a second
    // time.
    bool tooManyOnce = true, expireOnce = true;

private:
    // Arrays are serialized as arrays; any other value goes through `toObject()`, which for a
    // non-object is an empty object.
    static HttpPeer::Reply json(int status, const QJsonValue& v)
    {
        return {status, v.isArray() ? QJsonDocument(v.toArray()).toJson() : QJsonDocument(v.toObject()).toJson()};
    }
    // Every refusal has the same shape: one entry in `exception.exceptionDetailList` with a fixed
    // code and the given Polish text; only the HTTP status differs.
    static HttpPeer::Reply refused(int status, const QString& text)
    {
        return json(status, QJsonObject{{QStringLiteral("exception"),
                                         QJsonObject{{QStringLiteral("exceptionDetailList"),
                                                      QJsonArray{QJsonObject{{QStringLiteral("exceptionCode"), 21405},
                                                                             {QStringLiteral("exceptionDescription"), text}}}}}}});
    }
    // RSA-OAEP with SHA-256 as both the digest and the MGF1 digest, matching what the program must
    // use to encrypt the token. The first `EVP_PKEY_decrypt` call only reports the largest
    // possible length; the second fills `out` and shrinks it to the real length. Either failure
    // yields an empty array, which later fails the `endsWith` check.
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
    // Runs under `mutex_`, records each request, then dispatches on the path without its query and
    // without "/v2"; any path not handled here gets `std::nullopt`.
    std::optional<HttpPeer::Reply> answer(const HttpPeer::Request& r)
    {
        QMutexLocker lock(&mutex_);
        asked << QString::fromLatin1(r.method) + QLatin1Char(' ') + r.path;
        // For example, "/v2/invoices/query/metadata?pageOffset=1&pageSize=2" becomes
        // "/invoices/query/metadata".
        const QString path = r.path.section(QLatin1Char('?'), 0, 0).mid(3);  // after "/v2"
        // A missing header gives an empty string, which matches none of the tokens handed out
        // below.
        const QString bearer = QString::fromLatin1(r.headers.value("authorization")).remove(QStringLiteral("Bearer "));
        const QJsonObject body = QJsonDocument::fromJson(r.body).object();
        // `timestampMs` goes out as a double; a thirteen-digit number is below 2^53, so it stays
        // exact in JSON.
        if (path == QLatin1String("/auth/challenge"))
            return json(200, QJsonObject{{QStringLiteral("challenge"), QStringLiteral("20261213-CR-1A2B3C4D5E-6F7A8B9C0D-11")},
                                         {QStringLiteral("timestamp"), QStringLiteral("2026-12-13T10:00:00.1234567+00:00")},
                                         {QStringLiteral("timestampMs"), double(Stamp)}});
        // The first certificate is not valid DER and is marked for the other usage, so the program
        // has to pick the one whose usage is "KsefTokenEncryption".
        if (path == QLatin1String("/security/public-key-certificates"))
            return json(200, QJsonArray{QJsonObject{{QStringLiteral("certificate"), QStringLiteral("AAAA")},
                                                    {QStringLiteral("usage"), QJsonArray{QStringLiteral("SymmetricKeyEncryption")}}},
                                        QJsonObject{{QStringLiteral("certificate"), QString::fromLatin1(certificate_)},
                                                    {QStringLiteral("usage"), QJsonArray{QStringLiteral("KsefTokenEncryption")}}}});
        // The plain text must be the token, a '|' and the challenge's `timestampMs`, that is Token
        // + "|1797156000123", for the same tax number as `Nip`. The answer is 202 with the same
        // reference and "auth-1" either way; a wrong token only shows up later, as status 450 in
        // the poll.
        if (path == QLatin1String("/auth/ksef-token")) {
            const QByteArray plain = decrypt(body.value(QStringLiteral("encryptedToken")).toString().toLatin1());
            const QString nip = body.value(QStringLiteral("contextIdentifier")).toObject().value(QStringLiteral("value")).toString();
            tokenSeen = QString::fromUtf8(plain.left(plain.lastIndexOf('|')));
            good_ = plain.endsWith("|" + QByteArray::number(Stamp)) && tokenSeen == Token && nip == Nip;
            return json(202, QJsonObject{{QStringLiteral("referenceNumber"), QStringLiteral("20261213-AU-0A1B2C3D4E-5F6A7B8C9D-01")},
                                         {QStringLiteral("authenticationToken"), QJsonObject{{QStringLiteral("token"), QStringLiteral("auth-1")}}}});
        }
        // The status poll, addressed by the reference number from the 202 answer and authorized
        // with "auth-1". A bad token gives 450 at once; otherwise the first poll of the peer's
        // lifetime gives 100 (in progress) and every later one 200, since `polls_` is never reset,
        // so a second login succeeds on its first poll.
        if (path.startsWith(QLatin1String("/auth/20261213-AU-"))) {
            if (bearer != QLatin1String("auth-1")) return refused(401, QStringLiteral("Brak uwierzytelnienia"));
            const int code = !good_ ? 450 : polls_++ == 0 ? 100 : 200;
            return json(200, QJsonObject{{QStringLiteral("status"), QJsonObject{{QStringLiteral("code"), code},
                                                                               {QStringLiteral("description"),
                                                                                code == 450 ? QStringLiteral("Uwierzytelnianie zakończone niepowodzeniem z powodu błędnego tokenu")
                                                                                            : QStringLiteral("Uwierzytelnianie w toku")}}}});
        }
        // Redeeming checks no bearer and always hands out "access-1" with "refresh-1".
        if (path == QLatin1String("/auth/token/redeem"))
            return json(200, QJsonObject{{QStringLiteral("accessToken"), QJsonObject{{QStringLiteral("token"), QStringLiteral("access-1")}}},
                                         {QStringLiteral("refreshToken"), QJsonObject{{QStringLiteral("token"), QStringLiteral("refresh-1")}}}});
        // Only "refresh-1" may renew, and the renewed token "access-2" never expires here.
        if (path == QLatin1String("/auth/token/refresh")) {
            if (bearer != QLatin1String("refresh-1")) return refused(401, QStringLiteral("Nieprawidłowy token odświeżania"));
            return json(200, QJsonObject{{QStringLiteral("accessToken"), QJsonObject{{QStringLiteral("token"), QStringLiteral("access-2")}}}});
        }
        // Once `expired_` is set it stays set, so after the first fetch any later login's
        // "access-1" is refused on first use and has to be refreshed again.
        const bool valid = bearer == QLatin1String("access-2") || (bearer == QLatin1String("access-1") && !expired_);
        // The 401 check comes before the 429, so the one "too many requests" answer always goes to
        // a request with a valid token.
        if (path == QLatin1String("/invoices/query/metadata")) {
            if (!valid) return refused(401, QStringLiteral("Token dostępu wygasł"));
            if (tooManyOnce) {
                tooManyOnce = false;
                HttpPeer::Reply r = refused(429, QStringLiteral("Przekroczono limit zapytań"));
                // The waiting time is one second, which the program has to honour before asking
                // again.
                r.headers << "Retry-After: 1";
                return r;
            }
            // `pageOffset` is read as a page index, not an item offset; a missing one gives
            // `toInt()` of an empty string, that is page 0.
            const int page = r.path.section(QStringLiteral("pageOffset="), 1).section(QLatin1Char('&'), 0, 0).toInt();
            if (page == 1 && expireOnce) {  // the access token runs out between the pages
                expireOnce = false;
                expired_ = true;
                return refused(401, QStringLiteral("Token dostępu wygasł"));
            }
            const QStringList numbers = invoices.keys();
            QJsonArray listed;
            // Two invoices per page: page p lists the indices 2p and 2p+1 of the sorted numbers;
            // for 30 invoices, page 14 lists 28 and 29 and `hasMore` is 30 < 30, false, so there
            // are 15 pages. Seller, date and `invoiceNumber` in this listing are fixed or made up,
            // not taken from the XML.
            for (int i = page * 2; i < std::min<int>(int(numbers.size()), page * 2 + 2); ++i)
                listed << QJsonObject{{QStringLiteral("ksefNumber"), numbers[i]}, {QStringLiteral("invoiceNumber"), QStringLiteral("F/%1").arg(i)},
                                      {QStringLiteral("issueDate"), QStringLiteral("2026-04-03")},
                                      {QStringLiteral("seller"), QJsonObject{{QStringLiteral("nip"), QStringLiteral("5840252914")}, {QStringLiteral("name"), QStringLiteral("Sprzedawca")}}}};
            return json(200, QJsonObject{{QStringLiteral("hasMore"), (page + 1) * 2 < numbers.size()}, {QStringLiteral("invoices"), listed}});
        }
        if (path.startsWith(QLatin1String("/invoices/ksef/"))) {
            if (!valid) return refused(401, QStringLiteral("Token dostępu wygasł"));
            // 15 is the length of "/invoices/ksef/", so the rest is the KSeF number; an unknown
            // one is refused with 404.
            const QString number = path.mid(15);
            if (!invoices.contains(number)) return refused(404, QStringLiteral("Nie znaleziono faktury"));
            HttpPeer::Reply reply{200, invoices.value(number)};
            reply.contentType = "application/xml";
            return reply;
        }
        return std::nullopt;
    }
    // The challenge's timestamp in milliseconds, which the encrypted token has to end with.
    static constexpr qint64 Stamp = 1797156000123;
    EVP_PKEY* key_ = nullptr;
    QByteArray certificate_;
    QMutex mutex_;
    // `good_` reflects only the latest token request.
    bool good_ = false, expired_ = false;
    int polls_ = 0;
};

// A purchase invoice as a seller sends it to the system: its lines (name, unit, quantity, gross),
// notes (a fuel card's registration), kind and currency.
QByteArray invoiceXml(const QString& seller, const QString& number, const QString& day, const QList<std::tuple<QString, QString, QString, QString>>& lines,
                      const QString& notes = QString(), const QString& kind = QStringLiteral("VAT"), const QString& currency = QStringLiteral("PLN"))
{
    // One `FaWiersz` per line, numbered from 1, each at a fixed rate of 23; `P_15` is the sum of
    // the gross amounts with two decimals, so a single line of "-20.00" gives "-20.00".
    QString rows;
    double total = 0;
    int n = 0;
    for (const auto& [name, unit, quantity, gross] : lines) {
        // The multi-argument `arg` fills %2 to %5 in one pass, so a '%' inside a product name is
        // not substituted again.
        rows += QStringLiteral("<FaWiersz><NrWierszaFa>%1</NrWierszaFa><P_7>%2</P_7><P_8A>%3</P_8A><P_8B>%4</P_8B><P_11A>%5</P_11A><P_12>23</P_12></FaWiersz>")
                    .arg(++n).arg(name, unit, quantity, gross);
        total += gross.toDouble();
    }
    // The buyer (`Podmiot2`) is always the tax number `Nip`; the notes go into one `DodatkowyOpis`
    // with the key "Karta", placed before the rows, and are left out entirely when empty.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Faktura xmlns=\"http://crd.gov.pl/wzor/2025/06/25/13775/\">"
               "<Naglowek><KodFormularza kodSystemowy=\"FA (3)\" wersjaSchemy=\"1-0E\">FA</KodFormularza><WariantFormularza>3</WariantFormularza></Naglowek>"
               "<Podmiot1><DaneIdentyfikacyjne><NIP>%1</NIP><Nazwa>Sprzedawca %1</Nazwa></DaneIdentyfikacyjne>"
               "<Adres><KodKraju>PL</KodKraju><AdresL1>ul. Długa 5</AdresL1><AdresL2>80-831 Gdańsk</AdresL2></Adres></Podmiot1>"
               "<Podmiot2><DaneIdentyfikacyjne><NIP>5250000000</NIP><Nazwa>Nabywca</Nazwa></DaneIdentyfikacyjne></Podmiot2>"
               "<Fa><KodWaluty>%2</KodWaluty><P_1>%3</P_1><P_2>%4</P_2><P_15>%5</P_15><RodzajFaktury>%6</RodzajFaktury>%7%8</Fa></Faktura>")
        .arg(seller, currency, day, number, QString::number(total, 'f', 2), kind,
             notes.isEmpty() ? QString() : QStringLiteral("<DodatkowyOpis><Klucz>Karta</Klucz><Wartosc>%1</Wartosc></DodatkowyOpis>").arg(notes), rows)
        .toUtf8();
}

class Ksef_ : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Two employees, two cars and three trips: Jan's trip 6 in the Skoda (1–5 April), Anna's
        // trip 7 without a car (3–6 April) and Anna's foreign trip 8 in euros (20–23 April).
        t.addEmployee(1, QStringLiteral("Jan"), QStringLiteral("Kowalski"), QStringLiteral("Handlowiec"));
        t.addEmployee(2, QStringLiteral("Anna"), QStringLiteral("Nowak"), QStringLiteral("Serwis"));
        t.addCar(1, QStringLiteral("Skoda"), QStringLiteral("Octavia"), QStringLiteral("1968"), QStringLiteral("2021"), QStringLiteral("WA 12345"));
        t.addCar(2, QStringLiteral("Toyota"), QStringLiteral("Corolla"), QStringLiteral("1798"), QStringLiteral("2022"), QStringLiteral("KR 7T123"));
        // Jan's trip in the Skoda, Anna's trip by train over the same days, Anna's trip to Berlin.
        t.exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Nr_Del\",\"Hotel\",\"Roz\",\"Data_Od\",\"Data_Do\",\"Samochod\") "
                              "VALUES ('6','1','D/6','1','0','2026-04-01','2026-04-05','WA 12345')"));
        t.exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Nr_Del\",\"Hotel\",\"Roz\",\"Data_Od\",\"Data_Do\") "
                              "VALUES ('7','2','A/7','1','0','2026-04-03','2026-04-06')"));
        t.exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Nr_Del\",\"Hotel\",\"Roz\",\"Data_Od\",\"Data_Do\") "
                              "VALUES ('8','2','A/8','1','0','2026-04-20','2026-04-23')"));
        t.exec(QStringLiteral("INSERT INTO \"DelegacjeZagraniczne\" (\"ID_D\",\"Panstwo\",\"Waluta\") VALUES (8,'Niemcy','EUR')"));
        // The euro hotel is converted with the trip at the last table before the settlement day.
        for (int back = 1; back <= 4; ++back)
            t.exec(QStringLiteral("INSERT INTO \"KursyWalut\" (\"ID_KW\",\"Data\",\"Waluta\",\"Kurs\",\"Tabela\") VALUES (%1,'%2','EUR',4.25,'%1/A/NBP/2026')")
                       .arg(back)
                       .arg(QDate::currentDate().addDays(-back).toString(Qt::ISODate)));
        // Stores the "test" environment, the peer's address and the tax number before any fetch.
        t.db().action([&] { Ksef::storeConfig(t.db(), {QStringLiteral("test"), ksef.address(), Nip}); });
        // The key always uses the seller "5840252914" whatever the XML's seller is; only the day
        // (with dashes removed) and `n` vary.
        auto add = [&](int n, const QString& day, const QByteArray& xml) {
            ksef.invoices.insert(ksefNumber(QStringLiteral("5840252914"), QString(day).remove(QLatin1Char('-')), n), xml);
        };
        using L = std::tuple<QString, QString, QString, QString>;
        add(1, QStringLiteral("2026-04-02"), invoiceXml(QStringLiteral("7010000001"), QStringLiteral("H/1"), QStringLiteral("2026-04-02"),
                                                        {L{QStringLiteral("Nocleg ze śniadaniem"), QStringLiteral("doba"), QStringLiteral("1"), QStringLiteral("320.00")}}));
        // The fuel card's note writes the plate without its space ("WA12345"), the next one with a
        // dash ("KR-7T123"), while the cars are stored as "WA 12345" and "KR 7T123".
        add(2, QStringLiteral("2026-04-03"), invoiceXml(QStringLiteral("7740000002"), QStringLiteral("PC/1"), QStringLiteral("2026-04-03"),
                                                        {L{QStringLiteral("EFECTA 95"), QStringLiteral("l"), QStringLiteral("40.00"), QStringLiteral("250.00")}},
                                                        QStringLiteral("Karta flotowa 7001, pojazd WA12345")));
        add(3, QStringLiteral("2026-04-03"), invoiceXml(QStringLiteral("7740000002"), QStringLiteral("PC/2"), QStringLiteral("2026-04-03"),
                                                        {L{QStringLiteral("Verva ON"), QStringLiteral("ltr"), QStringLiteral("30.00"), QStringLiteral("190.00")}},
                                                        QStringLiteral("Pojazd: KR-7T123")));
        // The ticket's day, 4 April, lies in both Jan's trip 6 and Anna's trip 7.
        add(4, QStringLiteral("2026-04-04"), invoiceXml(QStringLiteral("5260250274"), QStringLiteral("IC/4"), QStringLiteral("2026-04-04"),
                                                        {L{QStringLiteral("Bilet PKP Intercity Warszawa – Kraków"), QStringLiteral("szt."), QStringLiteral("1"), QStringLiteral("169.00")}}));
        // A correction (kind "KOR") with a negative amount; the test expects it shown only as
        // "korekta", and not among the five booked.
        add(5, QStringLiteral("2026-04-05"), invoiceXml(QStringLiteral("7010000001"), QStringLiteral("KOR/H/1"), QStringLiteral("2026-04-05"),
                                                        {L{QStringLiteral("Nocleg ze śniadaniem"), QStringLiteral("doba"), QStringLiteral("1"), QStringLiteral("-20.00")}},
                                                        QString(), QStringLiteral("KOR")));
        add(6, QStringLiteral("2026-04-21"), invoiceXml(QStringLiteral("7010000009"), QStringLiteral("B/6"), QStringLiteral("2026-04-21"),
                                                        {L{QStringLiteral("Hotel Berlin Mitte, Übernachtung"), QStringLiteral("Nacht"), QStringLiteral("2"), QStringLiteral("240.00")}},
                                                        QString(), QStringLiteral("VAT"), QStringLiteral("EUR")));
        // Twenty-four office paper invoices on 8 April, the day between the trips, which the test
        // expects to be hidden until "pokaż wszystkie" is ticked.
        for (int i = 7; i <= 30; ++i)
            add(i, QStringLiteral("2026-04-08"), invoiceXml(QStringLiteral("5270000006"), QStringLiteral("BM/%1").arg(i), QStringLiteral("2026-04-08"),
                                                            {L{QStringLiteral("Papier A4"), QStringLiteral("ryza"), QStringLiteral("5"), QStringLiteral("89.50")}}));
        windows->Form1->CurrentEmployeeId = 1;
    }
    // "Pobierz z KSeF…" with `token`: the import table's visible rows as "state | trip" (empty:
    // nothing fetched); `script` may change the table before "Importuj".
    QStringList fetch(const QString& token, const std::function<void(TImportEFaktur&)>& script = {})
    {
        // `ScriptedModal` answers each dialog the fetch opens: the fetch form gets all of April
        // and the token, and the import window's rows are read before `script` runs, so they show
        // the default filter. Any other dialog is answered with 0.
        QStringList rows;
        ScriptedModal modal([&](QDialog& d) {
            if (auto* f = qobject_cast<TKsefFetchForm*>(&d)) {
                f->Od->setDate(QDate(2026, 4, 1));
                f->Do->setDate(QDate(2026, 4, 30));
                f->Token->setText(token);
                f->Pobierz->click();
                return f->result();
            }
            if (auto* w = qobject_cast<TImportEFaktur*>(&d)) {
                for (int r = 0; r < w->Tabela->rowCount(); ++r) {
                    if (w->Tabela->isRowHidden(r)) continue;
                    const auto* choice = qobject_cast<QComboBox*>(w->Tabela->cellWidget(r, TImportEFaktur::TripColumn));
                    const bool ticked = w->Tabela->item(r, TImportEFaktur::TickColumn)->checkState() == Qt::Checked;
                    // Only a ticked row with a trip choice gets " | " and the first three words of
                    // the choice, for example "Kowalski Jan: D/6".
                    rows << w->Tabela->item(r, TImportEFaktur::StatusColumn)->text()
                                + (choice && ticked ? QStringLiteral(" | ") + choice->currentText().section(QLatin1Char(' '), 0, 2) : QString());
                }
                if (script) script(*w);
                w->Importuj_btnClick();
                return int(QDialog::Accepted);
            }
            return 0;
        });
        // If the login is refused, the import window never opens and `rows` stays empty.
        windows->Form1->PobierzKsef1Click();
        return rows;
    }
    KsefPeer ksef;
};
}

// A month of 30 purchase invoices is fetched (the token encrypted with the service's key, a wait for
// "too many requests", an access token renewed between the pages) and what belongs to trips and cars
// is proposed: the hotel and the Skoda's fuel on Jan's trip in it, the Toyota's fuel (no trip of it
// that day) on its operating costs, the train ticket to be chosen between two employees' trips, the
// euro hotel on the trip to Berlin; the office paper waits behind "pokaż wszystkie". Booked in one
// action, fetched again: already booked. The token is in no file and not in the database.
TEST_F(Ksef_, AMonthIsFetchedTheTripAndCarOnesProposedBookedOnceAndTheTokenKeptNowhere)
{
    // Counts the visible rows once "Wszystkie" is ticked; all 30 invoices are expected.
    int all = 0;
    const QStringList rows = fetch(Token, [&](TImportEFaktur& w) {
        w.Wszystkie->setChecked(true);
        for (int r = 0; r < w.Tabela->rowCount(); ++r) all += w.Tabela->isRowHidden(r) ? 0 : 1;
        // The ticket: Anna's train trip.
        for (int r = 0; r < w.Tabela->rowCount(); ++r)
            if (w.Tabela->item(r, 3)->text() == QLatin1String("IC/4")) {
                auto* choice = qobject_cast<QComboBox*>(w.Tabela->cellWidget(r, TImportEFaktur::TripColumn));
                choice->setCurrentIndex(choice->findText(QStringLiteral("Nowak Anna: A/7"), Qt::MatchStartsWith));
            }
    });
    EXPECT_TRUE(messages.errors().isEmpty()) << errorsText();
    EXPECT_EQ(ksef.tokenSeen, Token);
    // The order follows the sorted KSeF numbers: invoices 1 to 5, then 6; the 24 paper invoices
    // lie between them but are hidden.
    EXPECT_EQ(rows, (QStringList{"nowa; nocleg | Kowalski Jan: D/6", "nowa; paliwo, WA 12345 | Kowalski Jan: D/6",
                                 "nowa; paliwo, KR 7T123 | koszty eksploatacji: KR", "nowa; bilet", "korekta",
                                 "nowa, w EUR, nocleg | Nowak Anna: A/8"}));
    EXPECT_EQ(all, 30);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Faktury\" where \"ID_D\"=6 and \"ID_P\"=1")), 2);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Faktury\" where \"ID_D\"=6 and \"Paliwo\"=40")), 1);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Faktury\" where \"ID_D\"=7 and \"ID_P\"=2 and \"Nr_Fv\"='IC/4'")), 1);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Faktury\" where \"ID_D\"=8 and \"ID_P\"=2")), 1);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"FakturyEksp\" where \"ID_S\"=2 and \"Nr_Fv\"='PC/2' and \"Kwota\"=190")), 1);
    // Five invoices booked: both hotels, both fuel invoices and the ticket; the correction is not
    // among them.
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"FakturyKSeF\"")), 5);
    EXPECT_TRUE(ksef.asked.contains(QStringLiteral("POST /v2/auth/token/refresh")));
    // 15 pages plus the one 429 and the one 401 whose pages are asked again.
    EXPECT_TRUE(ksef.asked.filter(QStringLiteral("/invoices/query/metadata")).size() >= 17);  // 15 pages of 2, a 429 and a 401

    // Again: the booked ones are already booked, nothing is written twice.
    ksef.expireOnce = false;
    // The total across both invoice tables before the second import, which must not grow.
    const int invoices = count(QStringLiteral("Select count(*) from \"Faktury\"")) + count(QStringLiteral("Select count(*) from \"FakturyEksp\""));
    messages.boxes.clear();
    EXPECT_EQ(fetch(Token).filter(QStringLiteral("już zaksięgowana")).size(), 5);
    const QString summary = messages.texts(QStringLiteral("info")).value(0);
    EXPECT_TRUE(summary.startsWith(QStringLiteral("Zaksięgowano faktur: 0."))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("zakupy bez delegacji i samochodu (ukryte): 24"))) << summary.toStdString();
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Faktury\"")) + count(QStringLiteral("Select count(*) from \"FakturyEksp\"")), invoices);

    // The token is nowhere: not in the working folder's files, not in the database file.
    t.db().disconnect();
    windows->Form1->hide();
    // The search uses the part of the token after its second '|'.
    const QByteArray secret = Token.section(QLatin1Char('|'), 2).toUtf8();
    // Walks every file below the working folder; files that cannot be opened are skipped.
    QDirIterator files(QDir::currentPath(), QDir::Files, QDirIterator::Subdirectories);
    int read = 0;
    while (files.hasNext()) {
        QFile f(files.next());
        if (!f.open(QIODevice::ReadOnly)) continue;
        ++read;
        EXPECT_FALSE(f.readAll().contains(secret)) << f.fileName().toStdString();
    }
    QFile database(t.path());
    ASSERT_TRUE(database.open(QIODevice::ReadOnly));
    EXPECT_FALSE(database.readAll().contains(secret));
    // More than 30 files read shows the search really covered the folder's files.
    EXPECT_GT(read, 30);
}

// A wrong token is refused with the service's reason in Polish (the token itself never in a
// message); the company's tax number is needed before anything is asked; the settings window keeps
// the environment, its address and the tax number.
TEST_F(Ksef_, RefusalsAreSaidInPolish)
{
    // The wrong token makes `good_` false, so the status poll answers 450 and the import window
    // never opens.
    EXPECT_TRUE(fetch(QStringLiteral("zly-token")).isEmpty());
    ASSERT_EQ(messages.errors().size(), 1);
    EXPECT_TRUE(messages.errors()[0].startsWith(QStringLiteral("KSeF nie przyjął tokenu (450): Uwierzytelnianie zakończone niepowodzeniem")))
        << errorsText();
    // The message carries the service's code and reason but never the token itself.
    EXPECT_FALSE(messages.errors()[0].contains(QStringLiteral("zly-token")));
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Faktury\" where \"ID_D\"=6")), 0);

    // Without the company's tax number nothing is asked of the service.
    const std::atomic_bool cancelled{false};
    Ksef::Session session({QStringLiteral("test"), ksef.address(), QString()}, cancelled);
    // The number of requests before the login, compared afterwards to show that not a single
    // request was made.
    const int asked = int(ksef.asked.size());
    try {
        session.logIn(Token);
        // Reached only if `logIn` returns instead of throwing.
        ADD_FAILURE();
    } catch (const AppError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Wpisz NIP firmy (10 cyfr) w Opcje > KSeF…, zanim pobierzesz faktury z KSeF."));
    }
    EXPECT_EQ(ksef.asked.size(), asked);

    // "Opcje" > "KSeF…" keeps the environment, its address and the tax number as typed with dashes.
    messages.boxes.clear();
    ScriptedModal modal([&](QDialog& d) {
        if (auto* f = qobject_cast<TKsefSettingsForm*>(&d)) {
            // Choosing "demo" fills in that environment's address, which is checked before saving.
            f->Srodowisko->setCurrentText(QStringLiteral("demo"));
            EXPECT_EQ(f->Adres->text(), QStringLiteral("https://api-demo.ksef.mf.gov.pl/v2"));
            // Eight digits are refused; the ten digits with dashes on the second save are accepted
            // and stored without dashes, equal to `Nip`.
            f->Nip->setText(QStringLiteral("525-000-00"));
            f->Zapisz->click();
            f->Nip->setText(QStringLiteral("525-000-00-00"));
            f->Zapisz->click();
        }
        return 0;
    });
    windows->Form1->Ksef1Click();
    // Exactly one error is expected, from the first save.
    EXPECT_EQ(messages.errors(), QStringList{QStringLiteral("NIP firmy: wpisz 10 cyfr.")});
    const Ksef::Config stored = Ksef::config(t.db());
    EXPECT_EQ(stored.environment, QStringLiteral("demo"));
    EXPECT_EQ(stored.address, QStringLiteral("https://api-demo.ksef.mf.gov.pl/v2"));
    EXPECT_EQ(stored.nip, Nip);
}
