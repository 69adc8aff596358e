#pragma once
#include <QDate>
#include <QString>

// Number and date texts as the program shows, parses and writes them (full stop as separator).
namespace Text {
// Shortest text of a float, at most 15 significant digits, no thousands separator ("1", "3.2", "120.5").
QString number(double v);
// A figure with exactly two decimals, rounded at the hundredth as money is ("1234.50"); amounts
// themselves are Money values.
QString money(double v);
// Strict parsing of the program's own texts (full stop, no grouping); throws AppError on bad input.
double toFloat(const QString& text);
qint64 toInteger(const QString& text);

// What a user typed into the box called `box`, read as a Pole types it: "1,50" and "1.50",
// "1 234,50" (spaces between groups of three digits), a leading minus. Anything else throws AppError
// with one Polish sentence naming the box: "Kwota: „abc” nie jest poprawną liczbą."
double parseNumber(const QString& text, const QString& box);
// The same reading, as an exact decimal text ("1 234,50" gives "1234.50"); throws the same refusals.
QString typedDecimal(const QString& text, const QString& box);
qint64 parseInteger(const QString& text, const QString& box);
// "2025-01-31", "31.01.2025" or "1.2.2025".
QDate parseDate(const QString& text, const QString& box);
// The same date forms without a refusal: an invalid date when the text is none of them.
QDate typedDate(const QString& text);
// A number typed into a box, as the program writes it ("1 234,5" gives "1234.5").
QString typedNumber(const QString& text, const QString& box);
// A number typed into a search box, as the stored amounts are written: "150,5" gives "150.5";
// empty stays empty; a text with the wildcards % or _ keeps them (a decimal comma still becomes a
// full stop). Anything else that is no number throws AppError naming the box.
QString searchedNumber(const QString& text, const QString& box);
QString date(const QDate& d);
// Month 1–12 in Polish: "styczeń" … "grudzień", and the short form of axes and headings, "sty" … "gru".
QString monthName(int month);
QString monthShort(int month);
// A count with its Polish form: counted(1, "dzień", "dni", "dni") gives "1 dzień", 2 gives "2 dni",
// 5 and 12 give the third form, 22 the second ("22 dni", "5 dób", "22 doby").
QString counted(qint64 n, const QString& one, const QString& few, const QString& many);
// The form alone: polishForm(5, "doba", "doby", "dób") gives "dób".
QString polishForm(qint64 n, const QString& one, const QString& few, const QString& many);
// The same for days: "1 dzień", "2 dni".
QString days(qint64 n);
// Whether a dotted version text (blanks and line breaks around it ignored) is newer than another:
// "3.10" is newer than "3.2", "3.2\n" is not newer than "3.2"; a text that is no version is never newer.
bool isNewerVersion(const QString& candidate, const QString& current);
// Drops the blanks a CHAR(n) column pads its text with (line breaks inside stay).
QString unpadded(const QString& text);
}
