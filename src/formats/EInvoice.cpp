/*
 * Reads one structured e-invoice (FA) from XML into EInvoice and classifies its lines. read()
 * keeps a stack of open elements and sorts each text value by its second-level section (Fa,
 * Podmiot1, Stopka) and parent. Line amounts are gathered per line and completed at its end tag.
 * Problems are either thrown or reported through `problem`/`why`. The other methods work only on
 * what read() filled in: the goods text, cost lines that add up to the gross, fuel litres, a
 * purpose guessed from item names, and a vehicle registration found in notes.
 */
#include "formats/EInvoice.h"
#include "platform/Error.h"
#include "platform/Text.h"
#include "platform/ui/FileDialogs.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cstdlib>

QString EInvoice::digits(const QString& text)
{
    QString out;
    // QChar::isDigit keeps Unicode decimal digits too. Spaces, hyphens and letters are dropped:
    // "PL 123-456-32-18" becomes "1234563218".
    for (const QChar c : text)
        if (c.isDigit()) out += c;
    return out;
}

namespace {

// An XML decimal as the e-invoice schema writes it: digits, an optional full stop and fraction,
// an optional minus. "1 234,50", "2O7,5O" or "abc" are not numbers here.
std::optional<double> decimal(const QString& text)
{
    // Exponents, commas, spaces and a plus sign fail the match, so "1e3" or "+5" are not numbers.
    static const QRegularExpression form(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    if (!form.match(text).hasMatch()) return std::nullopt;
    return text.toDouble();
}

// Motor fuel by its combined nomenclature code: petrol (2710 12), gas oil (2710 19 43..48),
// biodiesel blends (2710 20 11..19), LPG and natural gas (2711). Lubricating oils are 2710 19 71..99.
bool fuelCode(const QString& cn)
{
    // Spaces and dots in the code are ignored. An empty code is never fuel, and isFuel then falls
    // back to the name.
    const QString c = EInvoice::digits(cn);
    if (c.isEmpty()) return false;
    if (c.startsWith(QLatin1String("271012")) || c.startsWith(QLatin1String("2711"))) return true;
    // "2710 19 43" gives digits "27101943", and its 7th and 8th digits "43" fall in 43..48, so it
    // is fuel. "27101971" gives 71 and is not. A code of only six digits is not fuel.
    if (c.startsWith(QLatin1String("271019")) && c.size() >= 8) {
        const int sub = c.mid(6, 2).toInt();
        return sub >= 43 && sub <= 48;
    }
    if (c.startsWith(QLatin1String("271020")) && c.size() >= 8) {
        const int sub = c.mid(6, 2).toInt();
        return sub >= 11 && sub <= 19;
    }
    return false;
}
}

namespace {
// Oils, fluids and additives sold in litres too, even where a fuel word appears in the name. Whole
// words (a word's start for the stems): "płyn" is a fluid, "gaz płynny" is LPG.
const QRegularExpression& notFuelWords()
{
    // One shared, compiled pattern serves both isMotorFuel and Item::isFuel. "5W-30" or "10W40"
    // match the viscosity part, and "olej" alone matches unless "napędowy" follows.
    static const QRegularExpression words(
        QStringLiteral("\\b(silnikow|przekładni|hydraul|smar|płyn(u|y|ów|em)?\\b|plyn(u|y|ow|em)?\\b|spryskiw|chłodnicz|chlodnicz|"
                       "hamulcow|adblue\\b|ad blue\\b|mocznik|dodatek\\b|dodatki\\b|uszlachetniacz|odmrażacz|odmrazacz|"
                       "\\d{1,2}w[- ]?\\d{2}\\b|olej\\b(?! napędowy| napedowy))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return words;
}
}

bool EInvoice::isMotorFuel(const QString& name)
{
    // Fuel words, and the stations' own names of their petrol and diesel ("Efecta 95", "Verva ON").
    static const QRegularExpression fuel(
        QStringLiteral("\\bbenzyn|\\bpb ?9[58]\\b|\\be ?(5|10)\\b|\\bon\\b|\\bolej napędowy|\\bolej napedowy|\\bdiesel|\\blpg\\b|"
                       "\\bautogaz|\\bcng\\b|\\blng\\b|\\bgaz płynny|\\bgaz plynny|\\bpaliw|"
                       "\\b(efecta|verva|v-power|ultimate|dynamic|miles\\+?|milesplus)\\s*(9[58]|100|on|diesel|d)\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    // Both patterns must agree. "Olej napędowy" matches fuel and, thanks to the lookahead, not the
    // exclusions, so it is fuel. "Płyn do spryskiwaczy" fails the fuel words. "Gaz płynny" passes,
    // because "płynny" does not end where \b needs it.
    return fuel.match(name).hasMatch() && !notFuelWords().match(name).hasMatch();
}

EInvoice EInvoice::read(const QString& path, Problem* problem, QString* why, const QStringList& currencies)
{
    // Reset first, so a successful read reports None even when the caller's variable held an old
    // value.
    if (problem) *problem = Problem::None;
    auto fail = [&](Problem kind, const QString& text) {
        // Without a problem pointer, every failure throws. With one, the kind and text are stored
        // and reading goes on, so the caller still gets the invoice as read.
        if (!problem) throw AppError(text);
        *problem = kind;
        if (why) *why = text;
    };
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(Problem::Unreadable, QStringLiteral("Nie można odczytać pliku %1: %2").arg(name, file.errorString()));
        return EInvoice();
    }
    QXmlStreamReader xml(&file);
    EInvoice inv;
    // The stack of local names: index 0 is the root, and index 1 the section (Fa, Podmiot1,
    // Stopka) that decides which fields a text fills.
    QStringList path_;  // the open elements, by local name
    // An invoice line (FaWiersz), or an order line (ZamowienieWiersz) of an advance invoice, which
    // names the goods the advance is paid for and has no invoice lines of its own.
    Item item;
    std::optional<Money> itemNet, itemVat;
    // -1 means no P_12 yet. lineGross treats it as 0 percent, like "zw".
    double itemRate = -1;
    QList<Item> orderItems;
    auto lineGross = [&] {
        // The file's own amounts: the line's gross, or its net plus its VAT; only without them the
        // net with its rate.
        if (item.gross != Money() || !itemNet) return;
        // Net 100.00 at P_12 23 with no VAT and no gross gives 100.00 × 1.23 = 123.00. With
        // P_11Vat 23.00, it gives 100.00 + 23.00 instead.
        item.gross = itemVat ? *itemNet + *itemVat : itemNet->times(1 + std::max(0.0, itemRate) / 100);
    };
    bool invoice = false, hasAmount = false, hasDate = false;
    // Only the first bad value is kept. It is reported after the loop, so an XML error or a
    // non-invoice takes precedence.
    QString refused;  // the first element whose value cannot be read
    // A value the invoice's figures depend on; one that is no number refuses the whole file.
    auto refuse = [&](const QString& element, const QString& text) {
        if (refused.isEmpty())
            refused = QStringLiteral("Plik %1: element %2 („%3”) nie jest poprawną liczbą; plik nie został odczytany.")
                          .arg(name, element, text);
    };
    auto number = [&](const QString& element, const QString& text) {
        const std::optional<double> v = decimal(text);
        if (!v) refuse(element, text);
        return v.value_or(0);
    };
    // An amount, read exactly to the grosz.
    auto amount = [&](const QString& element, const QString& text) {
        const std::optional<Money> v = Money::fromDecimal(text);
        if (!v) refuse(element, text);
        return v.value_or(Money());
    };
    while (!xml.atEnd()) {
        xml.readNext();
        // E-invoices have no document type definition; one (with its entities) is never read.
        if (xml.isDTD()) {
            fail(Problem::Unreadable, QStringLiteral("Plik %1 zawiera definicję typu dokumentu (DTD), której e-faktury nie mają; "
                                                     "nie został odczytany.").arg(name));
            return EInvoice();
        }
        if (xml.isStartElement()) {
            const QString element = xml.name().toString();
            // Only the first start element sets this: the file counts as an invoice only when its
            // root is Faktura.
            if (path_.isEmpty()) invoice = element == QLatin1String("Faktura");
            path_ << element;
            // A new line discards the previous line's values so that none carry over.
            if (element == QLatin1String("FaWiersz") || element == QLatin1String("ZamowienieWiersz")) {
                item = Item();
                itemNet.reset();
                itemVat.reset();
                itemRate = -1;
            }
            continue;
        }
        if (xml.isEndElement()) {
            // value() gives an empty string on an empty stack, so an unbalanced end tag matches
            // neither line kind.
            const QString closed = path_.value(path_.size() - 1);
            if (closed == QLatin1String("FaWiersz") || closed == QLatin1String("ZamowienieWiersz")) {
                lineGross();
                (closed == QLatin1String("FaWiersz") ? inv.items : orderItems) << item;
            }
            if (!path_.isEmpty()) path_.removeLast();
            continue;
        }
        // Text directly in the root (stack size 1) and whitespace are skipped, so parent and
        // section below always exist.
        if (!xml.isCharacters() || xml.isWhitespace() || path_.size() < 2) continue;
        const QString text = xml.text().toString().trimmed();
        const QString element = path_.last(), parent = path_.value(path_.size() - 2);
        // Only direct children of Fa and of its FaWiersz, ZamowienieWiersz and DodatkowyOpis
        // entries are read. Fields nested deeper are ignored.
        const bool inFa = path_.value(1) == QLatin1String("Fa");
        const bool inSeller = path_.value(1) == QLatin1String("Podmiot1");
        if (inFa && parent == QLatin1String("Fa")) {
            if (element == QLatin1String("P_2")) inv.number = text;
            else if (element == QLatin1String("P_1")) {
                hasDate = true;
                inv.date = QDate::fromString(text, Qt::ISODate);
                // A bad date is recorded like a bad number, and hasDate stays true so the
                // missing-date message is not used.
                if (!inv.date.isValid() && refused.isEmpty())
                    refused = QStringLiteral("Plik %1: element P_1 („%2”) nie jest poprawną datą; plik nie został odczytany.").arg(name, text);
            } else if (element == QLatin1String("P_15")) {
                hasAmount = true;
                inv.gross = amount(element, text);
            }
            else if (element == QLatin1String("KodWaluty")) inv.currency = text;
            else if (element == QLatin1String("RodzajFaktury")) inv.kind = text;
        } else if (inFa && parent == QLatin1String("FaWiersz")) {
            if (element == QLatin1String("P_7")) item.name = text;
            else if (element == QLatin1String("P_8A")) item.unit = text;
            else if (element == QLatin1String("P_8B")) item.quantity = number(element, text);
            else if (element == QLatin1String("P_11A")) item.gross = amount(element, text);
            else if (element == QLatin1String("P_11")) itemNet = amount(element, text);
            else if (element == QLatin1String("P_11Vat")) itemVat = amount(element, text);
            else if (element == QLatin1String("P_12")) itemRate = decimal(text).value_or(0);  // "zw", "np", "oo": no VAT added
            else if (element == QLatin1String("GTU")) item.gtu = text;
            else if (element == QLatin1String("CN")) item.cn = text;
        } else if (inFa && parent == QLatin1String("ZamowienieWiersz")) {
            // Order lines fill the same item from the Z-suffixed fields. They have no gross field,
            // so their gross always comes from lineGross.
            if (element == QLatin1String("P_7Z")) item.name = text;
            else if (element == QLatin1String("P_8AZ")) item.unit = text;
            else if (element == QLatin1String("P_8BZ")) item.quantity = number(element, text);
            else if (element == QLatin1String("P_11NettoZ")) itemNet = amount(element, text);
            else if (element == QLatin1String("P_11VatZ")) itemVat = amount(element, text);
            else if (element == QLatin1String("P_12Z")) itemRate = decimal(text).value_or(0);
            else if (element == QLatin1String("GTUZ")) item.gtu = text;
            else if (element == QLatin1String("CNZ")) item.cn = text;
        } else if ((inFa && parent == QLatin1String("DodatkowyOpis") && element == QLatin1String("Wartosc"))
                   || (path_.value(1) == QLatin1String("Stopka") && (element == QLatin1String("StopkaFaktury") || element == QLatin1String("Informacje")))) {
            // Notes collect DodatkowyOpis values and the footer's texts in file order, for
            // registrationIn.
            inv.notes << text;
        } else if (inSeller && parent == QLatin1String("DaneIdentyfikacyjne")) {
            // The NIP is kept as digits only, so prefixes and separators do not affect the lookup
            // by tax number.
            if (element == QLatin1String("NIP")) inv.sellerNip = digits(text);
            else if (element == QLatin1String("Nazwa")) inv.sellerName = text;
        } else if (inSeller && parent == QLatin1String("Adres")) {
            if (element == QLatin1String("AdresL1")) inv.sellerAddress1 = text;
            else if (element == QLatin1String("AdresL2")) inv.sellerAddress2 = text;
        }
    }
    // The order decides which single problem is reported: XML error, not an invoice, a bad value,
    // missing date, missing amount, correction, foreign currency, then a negative total. A
    // correction with a bad P_15 is therefore reported as Unreadable.
    if (xml.hasError())
        fail(Problem::Unreadable,
             QStringLiteral("Pliku %1 nie można odczytać jako e-faktury (wiersz %2): %3").arg(name).arg(xml.lineNumber()).arg(xml.errorString()));
    else if (!invoice || inv.number.isEmpty())
        fail(Problem::NotInvoice, QStringLiteral("Plik %1 nie jest e-fakturą (struktura FA).").arg(name));
    else if (!refused.isEmpty())
        fail(Problem::Unreadable, refused);
    else if (!hasDate)
        fail(Problem::Unreadable, QStringLiteral("Plik %1: brak daty wystawienia (element P_1); plik nie został odczytany.").arg(name));
    else if (!hasAmount)
        fail(Problem::Unreadable, QStringLiteral("Plik %1: brak kwoty należności (element P_15); plik nie został odczytany.").arg(name));
    else if (inv.kind.startsWith(QLatin1String("KOR")))
        fail(Problem::Correction, QStringLiteral("Faktura %1 jest fakturą korygującą; korektę wpisz ręcznie przy fakturze, której dotyczy.")
                                      .arg(inv.number));
    else if (!inv.currency.isEmpty() && inv.currency != QLatin1String("PLN") && !currencies.contains(inv.currency))
        fail(Problem::NotPln, QStringLiteral("Faktura %1 jest wystawiona w walucie %2; program przyjmuje faktury w złotych.").arg(inv.number, inv.currency));
    else if (inv.gross < Money())
        fail(Problem::Unreadable, QStringLiteral("Plik %1: kwota należności (element P_15) %2 jest ujemna; plik nie został odczytany.")
                                      .arg(name, inv.gross.text()));
    // Runs after a reported failure too, so a caller that passed `problem` gets the items either
    // way.
    if (inv.items.isEmpty()) inv.items = orderItems;  // an advance invoice: the goods of its order
    // Taken from the file name, not from the XML. It is empty unless the name holds a number whose
    // check sum matches.
    inv.ksefNumber = ksefNumberInName(path);
    return inv;
}

namespace {
const QString FileFilter = QStringLiteral("E-faktury (*.xml);;Wszystkie pliki (*)");
}

std::optional<EInvoice> EInvoice::choose(QWidget* parent, const QStringList& currencies)
{
    const QString path = FileDialogs::open(parent, QStringLiteral("Faktura z pliku e-faktury"), QDir::currentPath(), FileFilter);
    if (path.isEmpty()) return std::nullopt;
    // Both pointers are null, so any problem with the picked file throws AppError to the caller.
    return read(path, nullptr, nullptr, currencies);
}

QStringList EInvoice::chooseMany(QWidget* parent)
{
    return FileDialogs::openMany(parent, QStringLiteral("Import e-faktur"), QDir::currentPath(), FileFilter);
}

QString EInvoice::goods(int length) const
{
    QStringList names;
    for (const Item& i : items)
        if (!i.name.isEmpty()) names << i.name;
    QString all = names.join(QStringLiteral(", "));
    // Cut to exactly `length` characters with the ellipsis: 120 characters at length 100 give 99
    // plus "…".
    if (all.size() > length) all = all.left(length - 1) + QStringLiteral("…");
    return all;
}

QList<QPair<QString, Money>> EInvoice::costItems() const
{
    QList<QPair<QString, Money>> out;
    Money sum;
    for (const Item& i : items) {
        out.append({i.name.left(100), i.gross});
        sum += i.gross;
    }
    const Money difference = gross - sum;
    // A gap larger than one grosz per line means the lines do not describe the total. Items 10.00
    // and 5.00 with gross 15.05 give a 5-grosz gap against 2 lines, so one line of the whole gross
    // is returned. A gross of 15.01 instead adds the 1 grosz to the last line.
    if (std::abs(difference.grosze()) > out.size()) {
        // The "Zaliczka: " prefix is 10 characters, so the goods get 90 and the name stays within
        // 100.
        const QString prefix = kind == QLatin1String("ZAL") ? QStringLiteral("Zaliczka: ") : QString();
        return {{prefix + goods(100 - int(prefix.size())), gross}};
    }
    // With no items, the gap check above has already returned, unless gross is exactly zero, in
    // which case the list stays empty.
    if (!out.isEmpty()) out.last().second += difference;
    return out;
}

bool EInvoice::isLodging() const
{
    static const QRegularExpression lodging(
        QStringLiteral("nocleg|hotel|zakwaterowan|pokój|accommodation|lodging|room night|übernachtung|unterkunft|zimmer|hébergement|nuitée"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    for (const Item& i : items)
        if (lodging.match(i.name).hasMatch()) return true;
    return false;
}

bool EInvoice::Item::isFuel() const
{
    // The file's own marker wins: GTU_02 marks motor fuels (sellers put oils, fluids and AdBlue under
    // it too: those are told by their names), a goods code says what the item is.
    if (gtu.trimmed().compare(QLatin1String("GTU_02"), Qt::CaseInsensitive) == 0) return !notFuelWords().match(name).hasMatch();
    // Any digit in the goods code makes the code decide, even against a fuel name. Only lines with
    // neither marker are judged by their name.
    if (!digits(cn).isEmpty()) return fuelCode(cn);
    return isMotorFuel(name);
}

double EInvoice::litres() const
{
    static const QRegularExpression litre(QStringLiteral("^(l|ltr|litr|litra|litry|litrów|dm3|dm³)\\.?$"), QRegularExpression::CaseInsensitiveOption);
    // Advance invoices count no litres, so purpose() never files them as fuel through litres.
    if (kind == QLatin1String("ZAL")) return 0;  // an advance: nothing delivered yet
    double sum = 0;
    for (const Item& i : items)
        if (litre.match(i.unit.trimmed()).hasMatch() && i.isFuel()) sum += i.quantity;
    return sum;
}

QString EInvoice::ksefNumberInName(const QString& path)
{
    // Ten digits, eight digits and twelve capital hex digits, then two hex check digits. The
    // lookarounds stop a match from starting or ending inside a longer hex run.
    static const QRegularExpression number(QStringLiteral("(?<![0-9A-F])(\\d{10}-\\d{8}-[0-9A-F]{12})-([0-9A-F]{2})(?![0-9A-F])"));
    const auto m = number.match(QFileInfo(path).fileName());
    if (!m.hasMatch()) return QString();
    // CRC-8 (polynomial 0x07, start 0) of the 32 characters before the check sum's hyphen.
    quint8 crc = 0;
    for (const char byte : m.captured(1).toLatin1()) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80 ? quint8((crc << 1) ^ 0x07) : quint8(crc << 1);
    }
    // The check sum is printed as two capital hex digits with a leading zero (0x0A gives "0A") and
    // compared with the name's. On a match the whole number with its check is returned.
    return QStringLiteral("%1").arg(uint(crc), 2, 16, QLatin1Char('0')).toUpper() == m.captured(2) ? m.captured(0) : QString();
}

EInvoice::Purpose EInvoice::purpose() const
{
    // The first test that matches wins, in this order. A hotel invoice that also lists parking is
    // Lodging, and any line with fuel litres makes it Fuel.
    if (litres() > 0) return Purpose::Fuel;
    if (isLodging()) return Purpose::Lodging;
    const auto any = [this](const char* pattern) {
        const QRegularExpression words(QString::fromUtf8(pattern), QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
        for (const Item& i : items)
            if (words.match(i.name).hasMatch()) return true;
        return false;
    };
    // The pattern is compiled again on each call of `any`, and each item's name is tested until
    // one matches.
    if (any("\\bautostrad|\\bopłata drogowa|\\bop[łl]ata za przejazd|\\be-toll|\\bviatoll|\\bwinieta|\\bmyto\\b")) return Purpose::Toll;
    if (any("\\bparking|\\bpostój|\\bpostoj|\\bstrefa płatnego")) return Purpose::Parking;
    if (any("\\bbilet|\\bpkp\\b|intercity|\\bic\\b|polregio|\\bkoleje?\\b|flixbus|\\bprzejazd|\\blot\\b|\\bprzelot|\\bairline|\\bflight|\\bticket|\\btaxi|\\btaksówk"))
        return Purpose::Ticket;
    if (any("\\bobiad|\\bkolacj|\\bśniadani|\\bposiłek|\\bposiłki|\\brestauracj|\\blunch|\\bdanie|\\bgastronom"))
        return Purpose::Meal;
    return Purpose::Other;
}

QString EInvoice::purposeName(Purpose p)
{
    switch (p) {
    case Purpose::Fuel: return QStringLiteral("paliwo");
    case Purpose::Lodging: return QStringLiteral("nocleg");
    case Purpose::Ticket: return QStringLiteral("bilet");
    case Purpose::Parking: return QStringLiteral("parking");
    case Purpose::Toll: return QStringLiteral("opłata drogowa");
    case Purpose::Meal: return QStringLiteral("posiłek");
    case Purpose::Other: break;
    }
    // Other and any value not listed fall through to "inne".
    return QStringLiteral("inne");
}

QString EInvoice::registrationIn(const QStringList& registrations) const
{
    static const QRegularExpression noise(QStringLiteral("[\\s-]"));
    QString text = notes.join(QLatin1Char(' '));
    for (const Item& i : items) text += QLatin1Char(' ') + i.name;
    // Notes and item names are joined, upper-cased and stripped of whitespace and hyphens. "wx-12
    // 345" in a note becomes "WX12345".
    text = text.toUpper().remove(noise);
    for (const QString& r : registrations) {
        const QString plain = r.toUpper().remove(noise);
        // Each registration is normalised the same way. Ones shorter than four characters after
        // that are skipped, and the first in the list's order that appears wins.
        if (plain.size() >= 4 && text.contains(plain)) return r;
    }
    return QString();
}
