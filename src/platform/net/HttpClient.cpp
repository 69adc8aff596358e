/*
 * get wraps send with a default Request. send sets up one easy handle with the shared limits,
 * collects the body and response headers into an Answer, adds any request headers and picks the
 * method. Any HTTP status comes back as an Answer; only transfer failures throw Error, sorted into
 * cancelled, timed out or connection, with the query cut from the URL.
 */
#include "platform/net/HttpClient.h"
#include "platform/net/Curl.h"
#include <algorithm>

namespace Http {
namespace {
size_t append(char* data, size_t size, size_t count, void* body)
{
    static_cast<QByteArray*>(body)->append(data, qsizetype(size * count));
    // Returning the full count keeps libcurl going; any other count would end the transfer.
    return size * count;
}

size_t header(char* data, size_t size, size_t count, void* headers)
{
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    const qsizetype colon = line.indexOf(':');
    // Example: "Content-Type: text/html" becomes content-type → text/html. Status and blank lines
    // have no colon and are skipped, and a repeated name, also across followed redirects, keeps
    // its last value.
    if (colon > 0) static_cast<QMap<QByteArray, QByteArray>*>(headers)->insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    return size * count;
}
}

Answer get(const QString& url, int timeLimitSeconds, const std::atomic_bool* cancelled)
{
    Request request;
    request.url = url;
    return send(request, timeLimitSeconds, cancelled);
}

Answer send(const Request& request, int timeLimitSeconds, const std::atomic_bool* cancelled)
{
    Curl::ensureInitialised();
    const QString url = request.url;
    const QByteArray address = url.toUtf8();
    Answer answer;
    char errors[CURL_ERROR_SIZE] = {};
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    // Redirects are followed only to http or https.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    const int connectSeconds = 15;
    Curl::setLimits(curl, connectSeconds, timeLimitSeconds, cancelled, errors);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, header);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &answer.headers);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "delegacje");
    curl_slist* headers = nullptr;
    // libcurl copies each string; the list is freed after the transfer.
    for (const QByteArray& h : request.headers) headers = curl_slist_append(headers, h.constData());
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (request.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl does not copy the body; it stays valid because request outlives the transfer.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.constData());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(request.body.size()));
    } else if (request.method != "GET") {
        // Any method other than GET or POST is sent as a custom verb.
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.constData());
    }
    const CURLcode code = curl_easy_perform(curl);
    // The status is read even when the transfer fails; it is 0 when no response arrived.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    // An HTTP error status such as 404 is returned in answer.status and is not thrown.
    if (code == CURLE_OK) return answer;
    const QString shown = url.section(QLatin1Char('?'), 0, 0);
    if (code == CURLE_ABORTED_BY_CALLBACK) throw Error(QStringLiteral("Pobieranie z %1 przerwane.").arg(shown), Error::Kind::Cancelled);
    const QString detail = QString::fromUtf8(*errors ? errors : curl_easy_strerror(code));
    if (code == CURLE_OPERATION_TIMEDOUT)
        throw Error(QStringLiteral("%1 nie odpowiedział w ciągu %2 s (%3).").arg(shown).arg(timeLimitSeconds).arg(detail), Error::Kind::TimedOut);
    // These codes mean the connection broke after the server began to answer.
    if (code == CURLE_PARTIAL_FILE || code == CURLE_RECV_ERROR || code == CURLE_GOT_NOTHING)
        throw Error(QStringLiteral("Połączenie z %1 zostało zerwane w trakcie odpowiedzi (%2).").arg(shown, detail), Error::Kind::Connection);
    // Every remaining code is reported as a failed connection.
    throw Error(QStringLiteral("Nie można połączyć się z %1: sprawdź połączenie z internetem (%2).").arg(shown, detail), Error::Kind::Connection);
}
}
