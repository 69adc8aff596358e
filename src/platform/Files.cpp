#include "platform/Files.h"
#include "platform/Error.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Files {
void copyAtomically(const QString& from, const QString& to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Nie można odczytać pliku %1: %2").arg(from, in.errorString()));
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly))
        throw AppError(QStringLiteral("Nie można zapisać pliku %1: %2").arg(to, out.errorString()));
    // The copy is readable by whom the original is (a database kept 0640 gives no world-readable backup).
    out.setPermissions(in.permissions());
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        // A short write is followed by another: the one that cannot write at all carries the cause.
        for (qint64 done = 0; done < chunk.size();) {
            const qint64 written = out.write(chunk.constData() + done, chunk.size() - done);
            if (written <= 0) {
                // The cause (a full disk) is read before cancelling, which puts its own text in its place.
                const QString cause = out.errorString();
                out.cancelWriting();
                throw AppError(QStringLiteral("Nie można zapisać pliku %1: %2").arg(to, cause));
            }
            done += written;
        }
    }
    if (in.error() != QFile::NoError) {
        out.cancelWriting();
        throw AppError(QStringLiteral("Nie można odczytać pliku %1: %2").arg(from, in.errorString()));
    }
    if (!out.commit()) throw AppError(QStringLiteral("Nie można zapisać pliku %1: %2").arg(to, out.errorString()));
    QFile::setPermissions(to, in.permissions());
}

void writeAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw AppError(QStringLiteral("Nie można zapisać pliku %1: %2").arg(path, out.errorString()));
}

void commitTemporary(const QString& temporary, const QString& path)
{
    try {
        copyAtomically(temporary, path);
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
    QFile::remove(temporary);
}

void moveOver(const QString& from, const QString& to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        const QString cause = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(from);
        throw AppError(QStringLiteral("Nie można zapisać pliku %1: %2").arg(to, cause));
    }
}

QString temporarySibling(const QString& path)
{
    const QFileInfo info(path);
    return info.absoluteDir().filePath(QStringLiteral(".%1.%2.tmp").arg(info.fileName(), QUuid::createUuid().toString(QUuid::Id128)));
}
}

void Files::makeExecutable(const QString& path)
{
    QFile file(path);
    const QFile::Permissions execute = QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther;
    if (!file.setPermissions(file.permissions() | execute))
        throw AppError(QStringLiteral("Nie można nadać plikowi %1 prawa uruchamiania: %2").arg(path, file.errorString()));
}
