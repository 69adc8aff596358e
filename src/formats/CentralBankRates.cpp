/*
 * Reads the central bank's table A in JSON or XML into a flat list of rates. parse() removes a
 * byte-order mark and dispatches on the first non-blank character. fromJson walks table objects or
 * a currency series, and fromXml runs a small state machine over the elements. Both check each
 * value through one Reading, whose checks throw AppError naming the file, so a single bad value
 * rejects the whole file. An empty result is refused too.
 */
#include "formats/CentralBankRates.h"
#include "platform/Error.h"
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace CentralBankRates {
namespace {
// Carries the file name into every refusal. Each check either returns the trimmed, checked value
// or throws, so no caller handles a bad value.
struct Reading {
    QString file;
    [[noreturn]] void refuse(const QString& what) const
    {
        throw AppError(QStringLiteral("Plik %1 nie jest poprawną tabelą kursów średnich NBP (tabela A): %2. Nie wczytano z niego żadnego kursu.")
                           .arg(file, what));
    }
    QDate date(const QString& element, const QString& text) const
    {
        // Only a bare yyyy-MM-dd date passes: the length check refuses any trimmed text that is
        // not 10 characters long, even when Qt would read a date from it.
        const QDate d = QDate::fromString(text.trimmed(), Qt::ISODate);
        if (!d.isValid() || text.trimmed().size() != 10) refuse(QStringLiteral("%1 „%2” nie jest datą").arg(element, text));
        return d;
    }
    QString code(const QString& element, const QString& text) const
    {
        // Exactly three capital letters after trimming: "EUR" passes, while "eur" or "EURO" are
        // refused.
        static const QRegularExpression shape(QStringLiteral("^[A-Z]{3}$"));
        if (!shape.match(text.trimmed()).hasMatch()) refuse(QStringLiteral("%1 „%2” nie jest kodem waluty").arg(element, text));
        return text.trimmed();
    }
    CurrencyRate rate(const QString& element, const QString& text, int units = 1) const
    {
        // The text is read as a decimal first, then units are checked and the rate given for that
        // many units is turned into one unit's rate by perUnit. A division that perUnit cannot
        // give exactly refuses the file rather than rounding.
        const auto r = CurrencyRate::fromDecimal(text);
        if (!r) refuse(QStringLiteral("%1 „%2” nie jest kursem (liczba większa od zera, najwyżej %3 miejsc po przecinku)")
                           .arg(element, text).arg(CurrencyRate::Decimals));
        if (units <= 0) refuse(QStringLiteral("przelicznik „%1” nie jest liczbą jednostek").arg(units));
        const auto unit = r->perUnit(units);
        if (!unit) refuse(QStringLiteral("%1 „%2” za %3 jednostek nie daje dokładnego kursu jednej jednostki").arg(element, text).arg(units));
        return *unit;
    }
    QString table(const QString& element, const QString& text) const
    {
        // The untrimmed text must contain "/A/", as in "123/A/NBP/2026". The returned number is
        // trimmed.
        if (!text.contains(QLatin1String("/A/"))) refuse(QStringLiteral("%1 „%2” nie jest numerem tabeli A").arg(element, text));
        return text.trimmed();
    }
};

// The web service's JSON: one table object, a list of them, or one currency's series.
QList<Rate> fromJson(const QJsonDocument& doc, const Reading& r)
{
    // A number as the file wrote it: the shortest decimal that reads back as the same double is the
    // published one ("0.00030692", never rounded to a fixed number of places).
    auto text = [](const QJsonValue& v) {
        return v.isDouble() ? QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest) : v.toString();
    };
    QList<Rate> rates;
    auto readTable = [&](const QJsonObject& t) {
        // Each table object must say "A". A list of tables is refused if any one of them is
        // another table.
        if (t.value(QLatin1String("table")).toString() != QLatin1String("A"))
            r.refuse(QStringLiteral("table „%1” to nie tabela A").arg(t.value(QLatin1String("table")).toString()));
        const QJsonValue list = t.value(QLatin1String("rates"));
        if (!list.isArray() || list.toArray().isEmpty()) r.refuse(QStringLiteral("brak kursów (rates)"));
        // A currency series has "code" at the top and its own date and number on every rate. A
        // table has its date and number once at the top and a code on every rate.
        if (t.contains(QLatin1String("code"))) {  // one currency: its rates each with their table and date
            const QString currency = r.code(QStringLiteral("code"), t.value(QLatin1String("code")).toString());
            for (const QJsonValue& v : list.toArray()) {
                const QJsonObject o = v.toObject();
                rates << Rate{r.date(QStringLiteral("effectiveDate"), o.value(QLatin1String("effectiveDate")).toString()),
                              r.table(QStringLiteral("no"), o.value(QLatin1String("no")).toString()), currency,
                              r.rate(QStringLiteral("mid"), text(o.value(QLatin1String("mid"))))};
            }
            return;
        }
        const QDate date = r.date(QStringLiteral("effectiveDate"), t.value(QLatin1String("effectiveDate")).toString());
        const QString no = r.table(QStringLiteral("no"), t.value(QLatin1String("no")).toString());
        for (const QJsonValue& v : list.toArray()) {
            const QJsonObject o = v.toObject();
            rates << Rate{date, no, r.code(QStringLiteral("code"), o.value(QLatin1String("code")).toString()),
                          r.rate(QStringLiteral("mid"), text(o.value(QLatin1String("mid"))))};
        }
    };
    // A top-level array is read as tables, one after another, into the same list. Anything else is
    // read as a single object.
    if (doc.isArray()) {
        for (const QJsonValue& t : doc.array()) readTable(t.toObject());
    } else {
        readTable(doc.object());
    }
    return rates;
}

// Both XML forms: elements by their local names, each rate closed by its Rate / pozycja element.
QList<Rate> fromXml(const QByteArray& bytes, const Reading& r)
{
    QXmlStreamReader xml(bytes);
    QList<Rate> rates;
    QString tableKind, no, currency, mid, units;
    QDate date;
    QString element;
    // The first start element decides the file's form. Element holds the open element's name so
    // its text lands in the right field. Date and number persist across rates, while currency,
    // rate and units restart at each rate element.
    bool archive = false, any = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString name = xml.name().toString();
            if (!any) {
                any = true;
                // The archive's root is tabela_kursow. Any root outside the four accepted names
                // refuses the file at once.
                archive = name == QLatin1String("tabela_kursow");
                if (!archive && name != QLatin1String("ArrayOfExchangeRatesTable") && name != QLatin1String("ExchangeRatesTable")
                    && name != QLatin1String("ExchangeRatesSeries"))
                    r.refuse(QStringLiteral("element główny %1 nie jest tabelą kursów").arg(name));
                // The archive gives the table kind as the root's "typ" attribute. The web service
                // gives it in a Table element, read below.
                if (archive) tableKind = xml.attributes().value(QLatin1String("typ")).toString();
            }
            if (name == QLatin1String("Rate") || name == QLatin1String("pozycja")) {
                // A missing przelicznik means one unit. Clearing the code and rate makes a rate
                // element without them fail below instead of repeating the previous rate.
                currency.clear(); mid.clear(); units = QStringLiteral("1");
            }
            // Nested element names overwrite this, and an end tag clears it, so text after a
            // closing tag is not taken as the parent's value.
            element = name;
        } else if (xml.isCharacters() && !xml.isWhitespace()) {
            const QString t = xml.text().toString();
            if (element == QLatin1String("Table")) tableKind = t;
            else if (element == QLatin1String("No") || element == QLatin1String("numer_tabeli")) no = r.table(element, t);
            else if (element == QLatin1String("EffectiveDate") || element == QLatin1String("data_publikacji")) date = r.date(element, t);
            else if (element == QLatin1String("Code") || element == QLatin1String("kod_waluty")) currency = r.code(element, t);
            else if (element == QLatin1String("Mid") || element == QLatin1String("kurs_sredni")) mid = t;
            else if (element == QLatin1String("przelicznik")) units = t;
        } else if (xml.isEndElement()) {
            const QString name = xml.name().toString();
            element.clear();
            if (name == QLatin1String("Rate") || name == QLatin1String("pozycja")) {
                // An empty table kind passes. For example, a series file read without a Table
                // element before its rates is not refused on the kind.
                if (!tableKind.isEmpty() && tableKind != QLatin1String("A")) r.refuse(QStringLiteral("tabela %1 to nie tabela A").arg(tableKind));
                if (!date.isValid()) r.refuse(QStringLiteral("brak daty tabeli"));
                if (no.isEmpty()) r.refuse(QStringLiteral("brak numeru tabeli"));
                if (currency.isEmpty()) r.refuse(QStringLiteral("pozycja bez kodu waluty"));
                if (mid.isEmpty()) r.refuse(QStringLiteral("brak kursu waluty %1").arg(currency));
                bool ok = false;
                // Archive przelicznik "100" gives n = 100, and the rate text is then divided per
                // unit in rate().
                const int n = units.trimmed().toInt(&ok);
                if (!ok) r.refuse(QStringLiteral("przelicznik „%1” nie jest liczbą").arg(units));
                rates << Rate{date, no, currency, r.rate(QStringLiteral("kurs %1").arg(currency), mid, n)};
            }
        }
    }
    // An XML error is checked only after the loop. Values read before the error do not reach the
    // caller, because the refusal throws.
    if (xml.hasError()) r.refuse(QStringLiteral("błąd XML w wierszu %1: %2").arg(xml.lineNumber()).arg(xml.errorString()));
    return rates;
}
}

QList<Rate> parse(const QByteArray& bytes, const QString& fileName)
{
    const Reading r{fileName};
    // A file saved by an editor may begin with the UTF-8 byte-order mark.
    const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    // The first byte after trimming chooses the parser: "[" or "{" means JSON, "<" means XML, and
    // anything else, including an empty file, is refused.
    const QByteArray start = body.trimmed().left(1);
    QList<Rate> rates;
    if (start == "[" || start == "{") {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
        if (error.error != QJsonParseError::NoError) r.refuse(QStringLiteral("błąd JSON przy znaku %1: %2").arg(error.offset).arg(error.errorString()));
        rates = fromJson(doc, r);
    } else if (start == "<") {
        rates = fromXml(body, r);
    } else {
        r.refuse(QStringLiteral("to ani XML, ani JSON"));
    }
    // A well-formed file with no rate, such as an empty list, is still refused, so callers never
    // receive an empty list.
    if (rates.isEmpty()) r.refuse(QStringLiteral("nie ma w nim żadnego kursu"));
    return rates;
}

QList<Rate> read(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened throws its own message with the full path. Format refusals name
    // only the file name.
    if (!file.open(QIODevice::ReadOnly)) throw AppError(QStringLiteral("Nie można odczytać pliku %1: %2").arg(path, file.errorString()));
    return parse(file.readAll(), QFileInfo(path).fileName());
}
}
