/*
 * Downloads one FTP file into a temporary sibling of the target, renamed into place only after a
 * transfer without errors. The URL is built from the host, the port and the percent-encoded
 * folders. A debug callback keeps the server's last reply, and the curl result is sorted into
 * connection, transfer or cancelled FtpError kinds.
 */
#include "platform/net/FtpClient.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/net/Curl.h"
#include "platform/net/FtpError.h"
#include <QFile>
#include <QUrl>
#include <curl/curl.h>
#include <algorithm>

namespace {
size_t writeToFile(char* data, size_t size, size_t count, void* file)
{
    auto* f = static_cast<QFile*>(file);
    // A short count makes libcurl stop with a write error, so a failed disk write ends the
    // transfer.
    return size_t(f->write(data, qint64(size * count)));
}

// The server's last reply line ("550 No such file or directory."), for the error text.
int recordReply(CURL*, curl_infotype type, char* data, size_t size, void* reply)
{
    // Only incoming header lines, the server's replies on FTP, are read; each non-empty one
    // replaces the last.
    if (type == CURLINFO_HEADER_IN) {
        const QString line = QString::fromUtf8(data, int(size)).trimmed();
        if (!line.isEmpty()) *static_cast<QString*>(reply) = line;
    }
    return 0;
}

}

void FtpClient::download(const QStringList& folders, const QString& remoteName, const QString& localPath, int timeLimitSeconds,
                         const std::atomic_bool* cancelled) const
{
    Curl::ensureInitialised();
    QString path;
    // Encoding each name keeps a '/' or a space inside one path part: a folder "a b" becomes
    // /a%20b.
    for (const QString& folder : folders) path += QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(folder));
    path += QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(remoteName));
    const QByteArray url = QStringLiteral("ftp://%1:%2%3").arg(Host).arg(Port).arg(path).toUtf8();
    const QByteArray user = Username.toUtf8(), pass = Password.toUtf8();

    const QString tmp = Files::temporarySibling(localPath);
    QFile out(tmp);
    if (!out.open(QIODevice::WriteOnly))
        throw AppError(QStringLiteral("Nie można zapisać pliku %1: %2").arg(localPath, out.errorString()));

    CURL* curl = curl_easy_init();
    // libcurl fills this buffer with its detailed message; it stays empty when there is none.
    char errors[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, pass.constData());
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);          // byte for byte
    // One CWD per folder, so the server is entered folder by folder from the login folder.
    curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_MULTICWD));
    Curl::setLimits(curl, ConnectTimeoutSeconds, timeLimitSeconds, cancelled, errors);
    QString reply;
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, recordReply);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &reply);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);               // (the debug function above sees the replies only then)
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeToFile);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &out);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    // The file is closed before its error is checked, and before it is removed or renamed.
    out.close();

    if (code != CURLE_OK) {
        // The partial temporary file is removed on every failure, so localPath is never left half
        // written.
        QFile::remove(tmp);
        if (code == CURLE_ABORTED_BY_CALLBACK)
            throw FtpError(QStringLiteral("Pobieranie pliku %1 przerwane.").arg(remoteName), FtpError::Kind::Cancelled);
        // libcurl's detailed text is used when present, otherwise the generic text for the code.
        QString text = QString::fromUtf8(*errors ? errors : curl_easy_strerror(code));
        if (code == CURLE_OPERATION_TIMEDOUT)
            text = QStringLiteral("brak odpowiedzi serwera w ciągu %1 s (%2)").arg(timeLimitSeconds).arg(text);
        // A missing folder or file is the server's answer, not a failed connection.
        const bool connection = code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST
                                || code == CURLE_OPERATION_TIMEDOUT || code == CURLE_LOGIN_DENIED
                                || code == CURLE_FTP_WEIRD_SERVER_REPLY;
        // The server's reply is added only to transfer failures, where it explains a missing
        // folder or file.
        if (!reply.isEmpty() && !connection) text += QStringLiteral("\nOdpowiedź serwera: ") + reply;
        throw FtpError(QStringLiteral("FTP %1: %2").arg(remoteName, text),
                       connection ? FtpError::Kind::Connection : FtpError::Kind::Transfer);
    }
    // A write error can surface with a successful transfer, for example when the last data is
    // flushed on close.
    if (out.error() != QFile::NoError) {
        QFile::remove(tmp);
        throw AppError(QStringLiteral("Nie można zapisać pliku %1: %2").arg(localPath, out.errorString()));
    }
    Files::commitTemporary(tmp, localPath);
}
