#pragma once
#include "platform/Money.h"
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// An invoice of the national e-invoice system, read from its XML file (logical structure FA(3), or
// FA(2) of older files): the fields a trip invoice needs. Elements are found by their local names,
// so either version's namespace is read alike.
struct EInvoice {
    struct Item {
        QString name;      // P_7
        QString unit;      // P_8A
        double quantity = 0;  // P_8B
        Money gross;       // P_11A, or net P_11 plus its VAT P_11Vat, or the net with its rate P_12
        QString gtu;       // GTU: the goods group marker (GTU_02: motor fuels)
        QString cn;        // CN: the combined nomenclature code
        // Motor fuel: by the GTU marker, else by the goods code, else by the item's name.
        bool isFuel() const;
    };
    QString number;        // Fa/P_2
    QDate date;            // Fa/P_1
    Money gross;           // Fa/P_15
    QString currency;      // Fa/KodWaluty
    QString kind;          // Fa/RodzajFaktury: VAT, KOR (a correcting invoice), ...
    QString sellerNip;     // Podmiot1/DaneIdentyfikacyjne/NIP, digits only
    QString sellerName;    // Podmiot1/DaneIdentyfikacyjne/Nazwa
    QString sellerAddress1, sellerAddress2;  // Podmiot1/Adres/AdresL1, AdresL2
    QList<Item> items;     // its lines; of an advance invoice (ZAL) without lines, its order's lines
    QString ksefNumber;    // the national system's number, from the file's name (empty when it has none)
    QStringList notes;     // free texts: Fa/DodatkowyOpis values, Fa/Adnotacje…, Stopka/Informacje (a card's registration)

    // What a purchase is for, as a trip or a car sees it: by its lines' names (fuel by the fuel rule).
    enum class Purpose { Fuel, Lodging, Ticket, Parking, Toll, Meal, Other };
    Purpose purpose() const;
    static QString purposeName(Purpose p);  // "paliwo", "nocleg", "bilet", "parking", "opłata drogowa", "posiłek", "inne"
    // The first of `registrations` (as the cars are registered) found in the invoice's notes or lines,
    // compared without spaces and dashes; empty when none.
    QString registrationIn(const QStringList& registrations) const;

    // What keeps a file from being booked.
    enum class Problem { None, Unreadable, NotInvoice, NotPln, Correction };
    // Reads a file; throws AppError in Polish when it cannot be read, is not an e-invoice, or is
    // not in złoty. With `problem` given it throws nothing: the problem and its text are returned.
    // `currencies`: those accepted besides złoty (the foreign trip's the invoice is booked on).
    static EInvoice read(const QString& path, Problem* problem = nullptr, QString* why = nullptr, const QStringList& currencies = {});
    // Asks for one e-invoice file and reads it; nothing when the user cancelled.
    static std::optional<EInvoice> choose(QWidget* parent, const QStringList& currencies = {});
    // Asks for several e-invoice files.
    static QStringList chooseMany(QWidget* parent);
    // The item names joined, cut to `length` characters with "…".
    QString goods(int length) const;
    // The items as an operating-cost invoice books them (names of at most 100 characters, the file's
    // own line amounts) adding up to the invoice's amount: a rounding difference (lines computed from
    // net and rate, a grosz a line at most) goes to the last one; lines that do not make the total (an
    // advance on part of an order) give way to one item of the whole amount.
    QList<QPair<QString, Money>> costItems() const;
    // A hotel invoice: an item names lodging (in Polish, English, German or French).
    bool isLodging() const;
    // Litres of motor fuel: the quantities of fuel items measured in litres (no oil, fluid or AdBlue);
    // none on an advance invoice.
    double litres() const;
    // Whether an item's name names a motor fuel (petrol, diesel, LPG, CNG), not an oil or a fluid.
    static bool isMotorFuel(const QString& name);
    // The digits of a text: the form tax numbers are compared in.
    static QString digits(const QString& text);
    // The national system's number of the invoice ("5265877635-20250826-0100001AF629-AF") when the
    // file's name carries one with a valid check sum (the system's downloads are named by it); empty
    // otherwise. The file's own text holds no such number of itself (only of a corrected invoice).
    static QString ksefNumberInName(const QString& path);
};
