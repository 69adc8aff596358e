/*
 * A modal picker for a town name, shared by domestic and foreign trips. `choose` sets the starting
 * name and country, then shows the window; `FormShow` lists every name and moves to the starting
 * one; "Szukaj" reloads by the typed prefix. On every close `done` runs `FormClose`, which copies
 * the grid's current name into SelectedCityName unless a typed name was taken; `choose` then
 * answers only when the dialog was accepted.
 */
#include "dictionaries/Miasto.h"
#include "dictionaries/Towns.h"
#include "platform/db/DataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/Error.h"
#include "platform/ui/Guard.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TForm13::TForm13(Database& db, Edition edition, QWidget* parent) : Form(QStringLiteral("Miasto"), parent), db(db)
{
    IBQuery1 = new DataSet(db, this);
    MiastoEdit = new ClickableLineEdit(this);
    label_ = new QLabel(QStringLiteral("Wpisz &Nazwę Miasta"), this);
    label_->setBuddy(MiastoEdit);
    label_->setWordWrap(true);
    BitBtn1 = new QPushButton(QStringLiteral("Szukaj"), this);
    BitBtn1->setDefault(true);  // Enter in the box searches
    BitBtn2 = new QPushButton(QStringLiteral("&Wybierz"), this);
    // Buttons other than "Szukaj" are kept from becoming the default, so Enter in the box never
    // chooses or closes.
    BitBtn2->setAutoDefault(false);
    Wpisana = new QPushButton(QStringLiteral("&Użyj wpisanej"), this);
    Wpisana->setAutoDefault(false);
    Wpisana->setToolTip(QStringLiteral("Miejscowość za granicą wpisana w polu powyżej, jeszcze nieużywana w delegacjach"));
    // Shown by `choose` only for a trip abroad.
    Wpisana->hide();
    DBGrid1 = new DataGrid(*IBQuery1, this);
    DBGrid1->setColumns({{QStringLiteral("Nazwa"), QString(), true, 260}, {QStringLiteral("ID"), QString(), true, 60}});

    auto* search = new QHBoxLayout;
    search->addWidget(MiastoEdit, 1);
    search->addWidget(BitBtn1);
    auto* bottom = new QHBoxLayout;
    // In other editions BitBtn3 and BitBtn4 stay null, which is why BitBtn3 is tested before it is
    // added.
    if (edition == Edition::Second) {
        // The second build's window has "Dodaj" (the dictionary comes with the database: never
        // enabled) and "Koniec".
        BitBtn4 = new QPushButton(QStringLiteral("Dodaj"), this);
        BitBtn4->setEnabled(false);
        BitBtn3 = new QPushButton(QStringLiteral("Koniec"), this);
        BitBtn3->setAutoDefault(false);
        connect(BitBtn3, &QPushButton::clicked, this, guarded([this] { BitBtn3Click(); }));
        bottom->addWidget(BitBtn4);
    }
    bottom->addWidget(Wpisana);
    bottom->addStretch();
    bottom->addWidget(BitBtn2);
    if (BitBtn3) bottom->addWidget(BitBtn3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addLayout(search);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(bottom);
    resize(420, 520);

    connect(BitBtn1, &QPushButton::clicked, this, guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, guarded([this] { BitBtn2Click(); }));
    // A click on the box clears it, so a new prefix can be typed at once.
    connect(MiastoEdit, &ClickableLineEdit::clicked, this, [this] { MiastoEditClick(); });
    connect(DBGrid1, &DataGrid::cellDoubleClicked, this, guarded([this] { BitBtn2Click(); }));
    connect(DBGrid1, &DataGrid::rowChosen, this, guarded([this] { BitBtn2Click(); }));  // Enter on a row chooses it
    connect(Wpisana, &QPushButton::clicked, this, guarded([this] { WpisanaClick(); }));
}

void TForm13::open(const QString& pattern)
{
    // The old result is closed before the query is reopened with the new pattern.
    IBQuery1->close();
    // An empty country searches every town; otherwise only the places of that country are listed.
    if (country_.isEmpty())
        Towns::openMatching(*IBQuery1, pattern);
    else
        Towns::openAbroad(*IBQuery1, country_, pattern);
}

QString TForm13::firstStartingWith(Database& db, const QString& prefix)
{
    return Towns::firstStartingWith(db, prefix);
}

std::optional<QString> TForm13::choose(const QString& current, const QString& country)
{
    // The three fields are reset on each call, so a name typed in an earlier call cannot keep
    // FormClose from reading the grid.
    SelectedCityName = current;
    country_ = country;
    typed_ = false;
    const bool abroad = !country.isEmpty();
    setWindowTitle(abroad ? QStringLiteral("Miasto – %1").arg(country) : QStringLiteral("Miasto"));
    label_->setText(abroad ? QStringLiteral("Wpisz &nazwę miejscowości (%1): wybierz ją z listy miejscowości tego państwa z wcześniejszych "
                                            "delegacji albo wpisz nową i naciśnij „Użyj wpisanej”.").arg(country)
                           : QStringLiteral("Wpisz &Nazwę Miasta"));
    Wpisana->setVisible(abroad);
    ModalHost::show(*this);
    // Only a pick ("Wybierz", a double click) answers; closed otherwise, the caller keeps what it had.
    if (result() != QDialog::Accepted || SelectedCityName.isEmpty()) return std::nullopt;
    return SelectedCityName;
}

void TForm13::FormShow()
{
    // "%" matches every name; the current row then moves to the starting name.
    open(QStringLiteral("%"));
    if (!SelectedCityName.isEmpty()) IBQuery1->locate(QStringLiteral("Nazwa"), SelectedCityName);
    MiastoEdit->setFocus();
}

// The typed text becomes a prefix pattern: "Kra" searches "Kra%".
void TForm13::BitBtn1Click() { open(MiastoEdit->text() + QLatin1Char('%')); }

void TForm13::MiastoEditClick() { MiastoEdit->clear(); }

void TForm13::BitBtn2Click() { accept(); }  // closing hands back the current city

void TForm13::BitBtn3Click() { reject(); }  // also hands back the current city

void TForm13::WpisanaClick()
{
    const QString typed = MiastoEdit->text().simplified();
    if (typed.isEmpty()) {
        // Focus goes back to the box before the error is raised, so the user can type straight
        // away.
        MiastoEdit->setFocus();
        throw AppError(QStringLiteral("Wpisz nazwę miejscowości w polu powyżej."));
    }
    SelectedCityName = typed;
    // The flag keeps FormClose from overwriting the typed name with the grid's current row.
    typed_ = true;
    accept();
}

void TForm13::FormClose()
{
    if (!typed_) SelectedCityName = IBQuery1->fieldByName(QStringLiteral("Nazwa")).asString();
}

void TForm13::done(int result)
{
    // FormClose runs before the base closes the dialog, so SelectedCityName is in place when
    // `choose` reads it after the window returns.
    guard([this] { FormClose(); });
    Form::done(result);
}
