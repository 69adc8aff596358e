#include "platform/net/FtpClient.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/net/FtpError.h"
#include <QFile>
#include <QUrl>
#include <curl/curl.h>

namespace {
size_t writeToFile(char* data, size_t size, size_t count, void* file)
{
    auto* f = static_cast<QFile*>(file);
    return size_t(f->write(data, qint64(size * count)));
}

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
};
}

void FtpClient::download(const QStringList& folders, const QString& remoteName, const QString& localPath) const
{
    static CurlGlobal global;
    QString path;
    for (const QString& folder : folders) path += QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(folder));
    path += QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(remoteName));
    const QByteArray url = QStringLiteral("ftp://%1:%2%3").arg(Host).arg(Port).arg(path).toUtf8();
    const QByteArray user = Username.toUtf8(), pass = Password.toUtf8();

    const QString tmp = Files::temporarySibling(localPath);
    QFile out(tmp);
    if (!out.open(QIODevice::WriteOnly))
        throw AppError(QStringLiteral("Nie można zapisać pliku %1: %2").arg(localPath, out.errorString()));

    CURL* curl = curl_easy_init();
    char errors[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, pass.constData());
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);          // byte for byte
    curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_MULTICWD));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(ConnectTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);       // give up on a transfer stalled for a minute
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errors);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeToFile);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &out);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    out.close();

    if (code != CURLE_OK) {
        QFile::remove(tmp);
        const QString text = QString::fromUtf8(*errors ? errors : curl_easy_strerror(code));
        const bool connection = code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST
                                || code == CURLE_OPERATION_TIMEDOUT || code == CURLE_LOGIN_DENIED
                                || code == CURLE_FTP_WEIRD_SERVER_REPLY || code == CURLE_REMOTE_ACCESS_DENIED;
        throw FtpError(QStringLiteral("FTP %1: %2").arg(remoteName, text), connection);
    }
    if (out.error() != QFile::NoError) {
        QFile::remove(tmp);
        throw AppError(QStringLiteral("Nie można zapisać pliku %1: %2").arg(localPath, out.errorString()));
    }
    Files::commitTemporary(tmp, localPath);
}
