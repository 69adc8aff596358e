#pragma once
#include <QDate>
#include <QString>

// Number and date texts as the program shows, parses and writes them (full stop as separator).
namespace Text {
// Shortest text of a float, at most 15 significant digits, no thousands separator ("1", "3.2", "120.5").
QString number(double v);
// Money with exactly two decimals, rounded at the cent ("1234.50").
QString money(double v);
// Rounds to whole cents, half away from zero.
double roundCents(double v);
// Strict parsing; throws AppError with the conversion error text on bad input.
double toFloat(const QString& text);
qint64 toInteger(const QString& text);
QString date(const QDate& d);
// Whether a dotted version text (blanks and line breaks around it ignored) is newer than another:
// "3.10" is newer than "3.2", "3.2\n" is not newer than "3.2"; a text that is no version is never newer.
bool isNewerVersion(const QString& candidate, const QString& current);
// Drops the blanks a CHAR(n) column pads its text with (line breaks inside stay).
QString unpadded(const QString& text);
}
