/*
 * The company dictionary window, built on AddressDictionary, which supplies the grid, the boxes,
 * the query and deletion. As the issuer chooser, choose() stores the caller's key in
 * SelectedCompanyId and enables "Wybierz". FormShow then places the grid on that key, and
 * FormClose copies the current row's key back while "Wybierz" is enabled. choose() answers only
 * when the dialog was accepted with a nonzero key.
 */
#include "dictionaries/Slow_Firm.h"
#include "platform/db/DataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guard.h"
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

TFirmy::TFirmy(Database& db, QWidget* parent)
    : AddressDictionary(QStringLiteral("Slownik Firm"), QStringLiteral("Wpisz &nazwę firmy"), db, parent)
{
    // The popup's delete entry runs deleteCurrent() through guarded(), like every handler of this
    // window.
    Usu1 = PopupMenu1->addAction(QStringLiteral("Usuń"));
    connect(Usu1, &QAction::triggered, this, guarded([this] { Usu1Click(); }));
    DBGrid1->setColumns({{QStringLiteral("ID_F"), QString(), true, 45},
                         {QStringLiteral("Nazwa"), QString(), true, 220},
                         {QStringLiteral("Ulica"), QString(), true, 150},
                         {QStringLiteral("Miasto"), QString(), true, 110},
                         {QStringLiteral("Kod"), QString(), true, 60},
                         {QStringLiteral("Nip"), QString(), true, 95},
                         {QStringLiteral("telefon"), QString(), true, 95}});
    buildLayout(nullptr);
    Ui::tabOrder({Tel_E, Szukaj_btn, Dodaj_btn, Wybierz_btn, DBGrid1, BitBtn3, Edytuj_Btn});
}

QString TFirmy::nameOf(Database& db, qint64 companyId)
{
    if (companyId == 0) return QString();  // no company chosen
    return AddressBook::nameOf(db, AddressBook::Book::Companies, companyId);
}

// Counts the company's uses in this book. With none, the text is empty. Otherwise the name comes
// from the query's current row, not from `key`, and the noun follows the count: 1 gives "faktury",
// 2 or 5 give "faktur".
QString TFirmy::usedBy(qint64 key)
{
    const qint64 n = AddressBook::uses(db, book(), key);
    if (n == 0) return QString();
    return QStringLiteral("Firmy „%1” nie można usunąć: jest wystawcą %2 %3.")
        .arg(IBQuery1->fieldByName(QStringLiteral("Nazwa")).asString())
        .arg(n)
        .arg(n == 1 ? QStringLiteral("faktury") : QStringLiteral("faktur"));
}

QString TFirmy::deleteQuestion() const
{
    return QStringLiteral("Czy usunąć firmę „%1”?").arg(IBQuery1->fieldByName(QStringLiteral("Nazwa")).asString());
}

QString TFirmy::defaultRowText() const
{
    return QStringLiteral("Firma nr 1 jest domyślnym wystawcą nowych faktur i nie może zostać usunięta.");
}

// Setting the key and enabling "Wybierz" must come before the modal show, because FormShow reads
// the key and FormClose writes it back only while the button is enabled.
std::optional<qint64> TFirmy::choose(qint64 current)
{
    SelectedCompanyId = current;
    Wybierz_btn->setEnabled(true);
    ModalHost::show(*this);
    // Only a pick ("Wybierz", a double click) answers; closed otherwise, the caller keeps what it had.
    if (result() != QDialog::Accepted || SelectedCompanyId == 0) return std::nullopt;
    return SelectedCompanyId;
}

void TFirmy::FormShow()
{
    resetEditing();
    Pokaz();
    // Places the grid on the chosen company, so a later close without moving hands the same key
    // back through FormClose.
    if (SelectedCompanyId != 0) IBQuery1->locate(keyField(), QString::number(SelectedCompanyId));
    clearBoxes();
    Nazwa_E->setFocus();
}

void TFirmy::FormClose()
{
    // Runs before the base close, while the query still has the row on screen.
    if (Wybierz_btn->isEnabled()) SelectedCompanyId = currentKey();
    AddressDictionary::FormClose();
}
