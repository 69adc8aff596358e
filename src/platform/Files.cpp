#include "platform/Files.h"
#include "platform/Error.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <QUuid>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Files {
namespace {
// Copies are readable by their owner and group, writable by the owner alone, whatever the original.
QFile::Permissions forCopy(QFile::Permissions p)
{
    return (p & (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup)) | QFile::ReadOwner
           | QFile::WriteOwner;
}

// A write that failed: a full disk is said in Polish with the room it needs.
AppError notWritten(const QString& path, const QString& cause, qint64 needed)
{
    const QStorageInfo disk(QFileInfo(path).absolutePath());
    if (cause.contains(QLatin1String("No space left"), Qt::CaseInsensitive) || (disk.isValid() && needed > disk.bytesAvailable())) {
        const auto mb = [](qint64 bytes) { return QString::number((bytes + (1 << 20) - 1) >> 20); };
        return AppError(QStringLiteral("Na dysku zabrakło miejsca: plik %1 nie został zapisany (potrzeba około %2 MB, wolnych jest %3 MB). "
                                       "Zwolnij miejsce na dysku i spróbuj ponownie.\n\n%4")
                            .arg(path, mb(needed), mb(disk.isValid() ? disk.bytesAvailable() : 0), cause));
    }
    return AppError(QStringLiteral("Nie można zapisać pliku %1: %2").arg(path, cause));
}
}

void copyAtomically(const QString& from, const QString& to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Nie można odczytać pliku %1: %2").arg(from, in.errorString()));
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly))
        throw AppError(QStringLiteral("Nie można zapisać pliku %1: %2").arg(to, out.errorString()));
    // The copy is readable by whom the original is, at most its owner and group, and writable by its
    // owner alone (a database kept 0660 gives no group-writable backup).
    out.setPermissions(forCopy(in.permissions()));
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        // A short write is followed by another: the one that cannot write at all carries the cause.
        for (qint64 done = 0; done < chunk.size();) {
            const qint64 written = out.write(chunk.constData() + done, chunk.size() - done);
            if (written <= 0) {
                // The cause (a full disk) is read before cancelling, which puts its own text in its place.
                const QString cause = out.errorString();
                out.cancelWriting();
                throw notWritten(to, cause, in.size());
            }
            done += written;
        }
    }
    if (in.error() != QFile::NoError) {
        out.cancelWriting();
        throw AppError(QStringLiteral("Nie można odczytać pliku %1: %2").arg(from, in.errorString()));
    }
    if (!out.commit()) throw notWritten(to, out.errorString(), in.size());
    QFile::setPermissions(to, forCopy(in.permissions()));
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

void removeLeftovers(const QString& path)
{
    const QFileInfo info(path);
    QDir folder = info.absoluteDir();
    for (const QString& name : folder.entryList({QStringLiteral(".%1.*.tmp*").arg(info.fileName())}, QDir::Files | QDir::Hidden))
        folder.remove(name);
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
