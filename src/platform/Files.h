#pragma once
#include <QString>

// File operations that must never leave a half-written file behind.
namespace Files {
// Copies `from` over `to` through a temporary file that replaces `to` only when complete.
// Throws AppError with the system's text when either side fails.
void copyAtomically(const QString& from, const QString& to);
// Writes bytes to `path` the same way.
void writeAtomically(const QString& path, const QByteArray& bytes);
// Puts a finished temporary file in place of `path` and removes the temporary file in any case.
void commitTemporary(const QString& temporary, const QString& path);
// Gives the finished file `from` the name `to` in one step (a program holding the old `to` open keeps
// its old file; whoever opens `to` afterwards gets the new one). Both must be in one folder.
void moveOver(const QString& from, const QString& to);
// Removes the temporary files that a copy to `path` cut off (the program killed, the power gone) left.
void removeLeftovers(const QString& path);
// A temporary file name in the folder of `path` (for libraries that write by file name).
QString temporarySibling(const QString& path);
// Lets the user run `path` (a downloaded program); a no-op where the system has no such right.
void makeExecutable(const QString& path);
}
