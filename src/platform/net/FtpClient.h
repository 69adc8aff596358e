#pragma once
#include <QString>
#include <QStringList>
#include <atomic>

// Fetches files from the update server by FTP (passive mode, binary, one login per download).
// The server, its user and password are build settings (see CMakeLists.txt); an empty host means
// this build has no update server.
class FtpClient {
public:
    QString Host = QStringLiteral(DELEGACJE_UPDATE_HOST);
    int Port = 21;
    QString Username = QStringLiteral(DELEGACJE_UPDATE_USER);
    QString Password = QStringLiteral(DELEGACJE_UPDATE_PASSWORD);
    int ConnectTimeoutSeconds = 15;

    bool configured() const { return !Host.trimmed().isEmpty(); }

    // Enters `folders` one after the other from the login folder and downloads `remoteName` into a
    // fresh `localPath`; the local file appears only when the transfer is complete. The whole
    // exchange (connect, login, transfer) ends after `timeLimitSeconds`, or as soon as `cancelled`
    // turns true. Throws FtpError (platform/net/FtpError.h) with the client's text and the server's
    // last reply.
    void download(const QStringList& folders, const QString& remoteName, const QString& localPath, int timeLimitSeconds,
                  const std::atomic_bool* cancelled = nullptr) const;
};
