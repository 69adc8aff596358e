#pragma once
#include <QString>
#include <QStringList>

// Fetches files from the update server by FTP (passive mode, binary, one login per download).
class FtpClient {
public:
    QString Host = QStringLiteral("ftp.kelvaro.pl");
    int Port = 21;
    QString Username = QStringLiteral("delegacje1");
    QString Password = QStringLiteral("kastre");
    int ConnectTimeoutSeconds = 15;

    // Enters `folders` one after the other from the login folder and downloads `remoteName` into a
    // fresh `localPath`; the local file appears only when the transfer is complete.
    // Throws FtpError (platform/net/FtpError.h) with the client's or the server's text.
    void download(const QStringList& folders, const QString& remoteName, const QString& localPath) const;
};
