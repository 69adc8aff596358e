/*
 * Downloads the company's purchase invoices from KSeF over HTTP. The environment, address and tax
 * number are kept in the settings table, and the address is stored empty when it equals the
 * environment's default. A Session must run logIn before purchases or invoice, because logIn fills
 * the access and refresh tokens those calls send as the bearer. Every request goes through call,
 * which waits out 429 answers up to a limit, renews an expired access token once and turns any
 * other non-2xx answer into an AppError. fetch ties these together: log in, list the invoices,
 * then save each one's XML into a folder, skipping files that already exist.
 */
#include "invoices/Ksef.h"
#include "formats/EInvoice.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/db/Settings.h"
#include "platform/net/HttpClient.h"
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QTimeZone>
#include <QUrl>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <algorithm>
#include <memory>

namespace Ksef {
namespace {
// The settings keys that config reads and storeConfig writes.
const QString EnvironmentKey = QStringLiteral("KsefSrodowisko");
const QString AddressKey = QStringLiteral("KsefAdres");
const QString NipKey = QStringLiteral("KsefNip");
constexpr int WaitsForTooMany = 5;     // "too many requests" waited out at most this many times in a row
// The upper bound on a single Retry-After wait: a header of 600 becomes 120, and an unreadable
// one, which toInt turns into 0, becomes 1.
constexpr int LongestWaitSeconds = 120;
constexpr int StatusPolls = 30;        // the login's status asked at most this many times, a second apart

// A body that is not JSON, or is a JSON array, gives an empty object, so callers reading fields
// from it get empty strings and zeros.
QJsonObject object(const QByteArray& body) { return QJsonDocument::fromJson(body).object(); }

// The service's own description of a refusal: its exception list, or a problem's title and detail.
QString describe(const QByteArray& body)
{
    const QJsonObject o = object(body);
    QStringList parts;
    for (const QJsonValue d : o.value(QStringLiteral("exception")).toObject().value(QStringLiteral("exceptionDetailList")).toArray()) {
        const QJsonObject detail = d.toObject();
        QString text = detail.value(QStringLiteral("exceptionDescription")).toString();
        const QJsonArray more = detail.value(QStringLiteral("details")).toArray();
        for (const QJsonValue m : more) text += QStringLiteral(" ") + m.toString();
        if (!text.isEmpty()) parts << text.trimmed();
    }
    // The top-level fields are tried only when no exception details were found, and each non-empty
    // one is added in this order.
    if (parts.isEmpty())
        for (const char* key : {"detail", "title", "message"})
            if (const QString t = o.value(QLatin1String(key)).toString(); !t.isEmpty()) parts << t;
    // Without any known field, the first 300 bytes of the raw body are shown, so an answer that is
    // not JSON still tells the user something.
    return parts.isEmpty() ? QString::fromUtf8(body.left(300)).trimmed() : parts.join(QStringLiteral("; "));
}

// Sleeps `seconds`, waking early when cancelled.
void wait(int seconds, const std::atomic_bool& cancelled)
{
    // Naps of 100 ms, so a cancel is noticed within about a tenth of a second; a wait of 5 seconds
    // is at most 50 naps.
    for (int i = 0; i < seconds * 10 && !cancelled; ++i) QThread::msleep(100);
    // Throws even when the cancel comes at the very end of the wait, so the caller never goes on
    // past a cancelled fetch.
    if (cancelled) throw Http::Error(QStringLiteral("Pobieranie z KSeF przerwane."), Http::Error::Kind::Cancelled);
}
}

// This order is the order of the settings window's combo box.
QStringList environments() { return {QStringLiteral("test"), QStringLiteral("demo"), QStringLiteral("produkcja")}; }

// Any other name, including an empty one, gets the test address.
QString defaultAddress(const QString& environment)
{
    if (environment == QLatin1String("produkcja")) return QStringLiteral("https://api.ksef.mf.gov.pl/v2");
    if (environment == QLatin1String("demo")) return QStringLiteral("https://api-demo.ksef.mf.gov.pl/v2");
    return QStringLiteral("https://api-test.ksef.mf.gov.pl/v2");
}

Config config(Database& db)
{
    Config c;
    c.environment = Settings::value(db, EnvironmentKey);
    // An unknown or missing stored environment falls back to production, not to test.
    if (!environments().contains(c.environment)) c.environment = QStringLiteral("produkcja");
    c.address = Settings::value(db, AddressKey);
    // An empty stored address means the environment's default, which is how storeConfig records an
    // address left unchanged.
    if (c.address.isEmpty()) c.address = defaultAddress(c.environment);
    c.nip = EInvoice::digits(Settings::value(db, NipKey));
    return c;
}

void storeConfig(Database& db, const Config& c)
{
    Settings::store(db, EnvironmentKey, c.environment);
    // The default is stored as empty, so a later change of environment picks up the new default
    // instead of keeping the old environment's address.
    Settings::store(db, AddressKey, c.address.trimmed() == defaultAddress(c.environment) ? QString() : c.address.trimmed());
    Settings::store(db, NipKey, EInvoice::digits(c.nip));
}

QByteArray encryptForService(const QByteArray& certificateDer, const QByteArray& plain)
{
    // d2i_X509 advances the pointer it is given, hence the separate variable p.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(certificateDer.constData());
    std::unique_ptr<X509, decltype(&X509_free)> certificate(d2i_X509(nullptr, &p, long(certificateDer.size())), X509_free);
    if (!certificate) throw AppError(QStringLiteral("Certyfikat klucza publicznego KSeF jest nieczytelny."));
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(X509_get_pubkey(certificate.get()), EVP_PKEY_free);
    // A certificate without a readable public key leaves ctx null, which the check below reports
    // as an encryption failure.
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(key ? EVP_PKEY_CTX_new(key.get(), nullptr) : nullptr, EVP_PKEY_CTX_free);
    size_t length = 0;
    const auto* in = reinterpret_cast<const unsigned char*>(plain.constData());
    // The first EVP_PKEY_encrypt call has a null output, so it only reports the size the output
    // needs into length.
    if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) <= 0 || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_OAEP_PADDING) <= 0
        || EVP_PKEY_CTX_set_rsa_oaep_md(ctx.get(), EVP_sha256()) <= 0 || EVP_PKEY_CTX_set_rsa_mgf1_md(ctx.get(), EVP_sha256()) <= 0
        || EVP_PKEY_encrypt(ctx.get(), nullptr, &length, in, size_t(plain.size())) <= 0)
        throw AppError(QStringLiteral("Nie można zaszyfrować tokenu kluczem publicznym KSeF."));
    QByteArray out(qsizetype(length), '\0');
    if (EVP_PKEY_encrypt(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &length, in, size_t(plain.size())) <= 0)
        throw AppError(QStringLiteral("Nie można zaszyfrować tokenu kluczem publicznym KSeF."));
    // The second call sets length to the bytes actually written, which can be fewer than the first
    // estimate.
    out.resize(qsizetype(length));
    return out.toBase64();
}

// The status and raw body of a successful answer; call throws instead of returning any answer
// outside 200–299.
struct Session::Reply {
    long status = 0;
    QByteArray body;
};

// Trailing slashes are cut, so appending a path that starts with '/' gives exactly one slash.
Session::Session(const Config& config, const std::atomic_bool& cancelled, Progress progress)
    : config_(config), cancelled_(cancelled), progress_(std::move(progress))
{
    while (config_.address.endsWith(QLatin1Char('/'))) config_.address.chop(1);
}

Session::Reply Session::call(const QByteArray& method, const QString& path, const QByteArray& body, const QString& bearer, bool renewable)
{
    // The loop repeats only for a 429 that is waited out, and waited counts those waits: 429s at
    // waited 0 to 4 are waited out, and a sixth one in a row falls through to the error below.
    for (int waited = 0;; ++waited) {
        Http::Request request;
        request.method = method;
        request.url = config_.address + path;
        request.body = body;
        request.headers << "Accept: application/json, application/xml";
        if (!body.isEmpty()) request.headers << "Content-Type: application/json";
        if (!bearer.isEmpty()) request.headers << "Authorization: Bearer " + bearer.toLatin1();
        // The cancel flag that wait checks is also handed to every request.
        const Http::Answer answer = Http::send(request, RequestSeconds, &cancelled_);
        if (answer.status == 429 && waited < WaitsForTooMany) {
            // The service's limit of requests: waited out as it says (Retry-After, in seconds).
            const int seconds = std::clamp(answer.headers.value("retry-after", "5").toInt(), 1, LongestWaitSeconds);
            if (progress_) progress_(QStringLiteral("KSeF prosi o przerwę (zbyt wiele zapytań): ponowienie za %1 s…").arg(seconds));
            wait(seconds, cancelled_);
            continue;
        }
        // Only calls made with renewable true, once a refresh token exists, are renewed. The
        // refresh call and the retry both pass false, so a second 401 becomes an access error
        // instead of a loop.
        if (answer.status == 401 && renewable && !refresh_.isEmpty()) {
            // The access token expired during a long fetch: renewed once with the refresh token.
            const Reply renewed = call("POST", QStringLiteral("/auth/token/refresh"), QByteArray(), refresh_, false);
            // If the refresh answer has no token, access_ becomes empty and the retry goes out
            // without an Authorization header.
            access_ = object(renewed.body).value(QStringLiteral("accessToken")).toObject().value(QStringLiteral("token")).toString();
            // The retry is a fresh call, with its own count of 429 waits.
            return call(method, path, body, access_, false);
        }
        // Reached only once waited has reached WaitsForTooMany.
        if (answer.status == 429)
            throw AppError(QStringLiteral("KSeF odrzuca zapytania (zbyt wiele zapytań) mimo %1 przerw. Spróbuj ponownie później.").arg(WaitsForTooMany));
        if (answer.status < 200 || answer.status >= 300) {
            const QString what = describe(answer.body);
            // A 401 gets here when the call was not renewable or no refresh token was issued.
            if (answer.status == 401 || answer.status == 403)
                throw AppError(QStringLiteral("KSeF odmówił dostępu (%1): %2\nSprawdź token KSeF i NIP firmy (Opcje > KSeF…).").arg(answer.status).arg(what));
            throw AppError(QStringLiteral("KSeF odpowiedział błędem %1: %2").arg(answer.status).arg(what));
        }
        return {answer.status, answer.body};
    }
}

void Session::logIn(const QString& token)
{
    // The tax number is checked before any request, so a missing one costs no call to the service.
    if (config_.nip.size() != 10) throw AppError(QStringLiteral("Wpisz NIP firmy (10 cyfr) w Opcje > KSeF…, zanim pobierzesz faktury z KSeF."));
    if (token.trimmed().isEmpty()) throw AppError(QStringLiteral("Wpisz token KSeF."));
    if (progress_) progress_(QStringLiteral("Logowanie do KSeF…"));
    const QJsonObject challenge = object(call("POST", QStringLiteral("/auth/challenge"), "{}", QString(), false).body);
    qint64 stamp = qint64(challenge.value(QStringLiteral("timestampMs")).toDouble());
    if (stamp <= 0) {
        // "2025-07-11T12:23:56.0154302+00:00": the fraction cut to milliseconds, which is what is encrypted.
        QString text = challenge.value(QStringLiteral("timestamp")).toString();
        text.replace(QRegularExpression(QStringLiteral("(\\.\\d{3})\\d+")), QStringLiteral("\\1"));
        const QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!at.isValid()) throw AppError(QStringLiteral("KSeF przysłał nieczytelne wyzwanie logowania."));
        stamp = at.toMSecsSinceEpoch();
    }
    // The ministry's public key for tokens, from the service's own list.
    QByteArray certificate;
    const QJsonArray keys = QJsonDocument::fromJson(call("GET", QStringLiteral("/security/public-key-certificates"), QByteArray(), QString(), false).body).array();
    // When several keys carry the token usage, the last one in the list wins.
    for (const QJsonValue k : keys) {
        const QJsonObject key = k.toObject();
        if (key.value(QStringLiteral("usage")).toArray().contains(QStringLiteral("KsefTokenEncryption")))
            certificate = QByteArray::fromBase64(key.value(QStringLiteral("certificate")).toString().toLatin1());
    }
    if (certificate.isEmpty()) throw AppError(QStringLiteral("KSeF nie podał klucza publicznego do szyfrowania tokenu."));
    QJsonObject request;
    request.insert(QStringLiteral("challenge"), challenge.value(QStringLiteral("challenge")));
    request.insert(QStringLiteral("contextIdentifier"), QJsonObject{{QStringLiteral("type"), QStringLiteral("Nip")}, {QStringLiteral("value"), config_.nip}});
    request.insert(QStringLiteral("encryptedToken"),
                   QString::fromLatin1(encryptForService(certificate, token.trimmed().toUtf8() + '|' + QByteArray::number(stamp))));
    const QJsonObject started = object(call("POST", QStringLiteral("/auth/ksef-token"), QJsonDocument(request).toJson(QJsonDocument::Compact), QString(), false).body);
    const QString reference = started.value(QStringLiteral("referenceNumber")).toString();
    const QString authentication = started.value(QStringLiteral("authenticationToken")).toObject().value(QStringLiteral("token")).toString();
    // A code below 300 other than 200 keeps polling, one second apart. A code of 300 or more
    // throws at once with the service's description and details, and so does any non-200 answer
    // once poll has reached StatusPolls.
    for (int poll = 0;; ++poll) {
        const QJsonObject status = object(call("GET", QStringLiteral("/auth/") + QString::fromLatin1(QUrl::toPercentEncoding(reference)), QByteArray(),
                                               authentication, false).body)
                                       .value(QStringLiteral("status")).toObject();
        const int code = status.value(QStringLiteral("code")).toInt();
        if (code == 200) break;
        if (code >= 300 || poll >= StatusPolls)
            throw AppError(QStringLiteral("KSeF nie przyjął tokenu (%1): %2 %3\nSprawdź token KSeF i NIP firmy (Opcje > KSeF…).")
                               .arg(code)
                               .arg(status.value(QStringLiteral("description")).toString(),
                                    status.value(QStringLiteral("details")).toVariant().toStringList().join(QLatin1Char(' '))).trimmed());
        wait(1, cancelled_);
    }
    // The authentication token is exchanged for the access and refresh tokens. An empty refresh
    // token only means call never renews.
    const QJsonObject tokens = object(call("POST", QStringLiteral("/auth/token/redeem"), QByteArray(), authentication, false).body);
    access_ = tokens.value(QStringLiteral("accessToken")).toObject().value(QStringLiteral("token")).toString();
    refresh_ = tokens.value(QStringLiteral("refreshToken")).toObject().value(QStringLiteral("token")).toString();
    if (access_.isEmpty()) throw AppError(QStringLiteral("KSeF nie wydał tokenu dostępu."));
}

QList<Found> Session::purchases(const QDate& from, const QDate& to)
{
    // The day bounds are taken in Warsaw time, whatever the computer's own zone: "from" is
    // midnight of its day and "to" is the last millisecond of its day.
    const QTimeZone warsaw("Europe/Warsaw");
    QJsonObject range{{QStringLiteral("dateType"), QStringLiteral("Issue")},
                      {QStringLiteral("from"), QDateTime(from, QTime(0, 0), warsaw).toString(Qt::ISODateWithMs)},
                      {QStringLiteral("to"), QDateTime(to, QTime(23, 59, 59, 999), warsaw).toString(Qt::ISODateWithMs)}};
    const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("subjectType"), QStringLiteral("Subject2")}, {QStringLiteral("dateRange"), range}})
                                .toJson(QJsonDocument::Compact);
    QList<Found> found;
    // Pages of 100, offset by the page index, until hasMore is false or missing; an answer without
    // hasMore ends the list after its page.
    for (int page = 0;; ++page) {
        if (progress_) progress_(QStringLiteral("Lista faktur zakupu, strona %1…").arg(page + 1));
        const QJsonObject answer =
            object(call("POST", QStringLiteral("/invoices/query/metadata?pageOffset=%1&pageSize=100").arg(page), body, access_, true).body);
        for (const QJsonValue v : answer.value(QStringLiteral("invoices")).toArray()) {
            const QJsonObject i = v.toObject();
            // Only the first 10 characters of issueDate are read, the date part; anything
            // unreadable gives a null QDate.
            found << Found{i.value(QStringLiteral("ksefNumber")).toString(), i.value(QStringLiteral("invoiceNumber")).toString(),
                           i.value(QStringLiteral("seller")).toObject().value(QStringLiteral("name")).toString(),
                           QDate::fromString(i.value(QStringLiteral("issueDate")).toString().left(10), Qt::ISODate)};
        }
        if (!answer.value(QStringLiteral("hasMore")).toBool()) break;
    }
    return found;
}

QByteArray Session::invoice(const QString& ksefNumber)
{
    // The number is percent-encoded, so characters such as '/' stay inside the one path segment.
    return call("GET", QStringLiteral("/invoices/ksef/") + QString::fromLatin1(QUrl::toPercentEncoding(ksefNumber)), QByteArray(), access_, true).body;
}

QStringList fetch(const Config& config, const QString& token, const QDate& from, const QDate& to, const QString& folder,
                  const std::atomic_bool& cancelled, const std::function<void(int, int)>& report)
{
    // No progress callback, so the session's own messages are dropped and the caller sees only
    // report's counts.
    Session session(config, cancelled);
    // Reported before logging in, while the total is still unknown.
    report(0, 0);
    session.logIn(token);
    const QList<Found> found = session.purchases(from, to);
    QDir().mkpath(folder);
    QStringList paths;
    // Only digits, capital letters and hyphens. A number with anything else, such as a slash or a
    // dot, is skipped and left out of the returned paths.
    static const QRegularExpression safe(QStringLiteral("^[0-9A-Z-]+$"));
    for (int i = 0; i < found.size(); ++i) {
        report(i, int(found.size()));
        const QString number = found[i].ksefNumber;
        if (!safe.match(number).hasMatch()) continue;  // a number is all the file's name is made of
        const QString path = QDir(folder).filePath(number + QStringLiteral(".xml"));
        // An existing file is kept and not fetched again, but its path is still returned, so
        // fetching the same days twice downloads only invoices not already in the folder.
        if (!QFile::exists(path)) Files::writeAtomically(path, session.invoice(number));
        paths << path;
    }
    // The last report is done equal to total, also when some numbers were skipped.
    report(int(found.size()), int(found.size()));
    return paths;
}
}
