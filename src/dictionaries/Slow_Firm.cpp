#include "dictionaries/Slow_Firm.h"
#include "platform/db/DataSet.h"
#include "platform/db/Sql.h"
#include "platform/db/Statement.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guard.h"
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

TFirmy::TFirmy(Database& db, QWidget* parent)
    : AddressDictionary(QStringLiteral("Slownik Firm"), QStringLiteral("Wpisz &nazwę firmy"), db, parent)
{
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

QString TFirmy::nameOf(Database& db, const QString& companyId)
{
    if (companyId.trimmed().isEmpty()) return QString();  // no company chosen
    Statement st(db);
    st.exec(QStringLiteral("Select \"Nazwa\" from \"Firmy\" Where (\"ID_F\"='") + Sql::quote(companyId) + QStringLiteral("');"));
    return st.asString();
}

QString TFirmy::listSql() const { return QStringLiteral("Select * from \"Firmy\" order by \"ID_F\";"); }

QString TFirmy::searchSql() const
{
    return QStringLiteral("Select * from \"Firmy\" where (UPPER(\"Nazwa\") Like UPPER('") + v(Nazwa_E)
           + QStringLiteral("%') and UPPER(\"Ulica\") Like UPPER('") + v(Ulica_E)
           + QStringLiteral("%') and UPPER(\"Miasto\") Like UPPER('") + v(Miasto_E) + QStringLiteral("%') and \"Kod\" Like '")
           + v(Kod_E) + QStringLiteral("%' and \"Nip\" Like '") + v(NIP_E) + QStringLiteral("%' and \"telefon\" like '") + v(Tel_E)
           + QStringLiteral("%' ) order by \"ID_F\";");
}

QString TFirmy::insertSql(qint64 key) const
{
    return QStringLiteral("Insert INTO \"Firmy\" (\"ID_F\",\"Nazwa\",\"Ulica\",\"Miasto\",\"Kod\",\"Nip\",\"telefon\")Values('")
           + QString::number(key) + QStringLiteral("','") + v(Nazwa_E) + QStringLiteral("','") + v(Ulica_E)
           + QStringLiteral("','") + v(Miasto_E) + QStringLiteral("','") + v(Kod_E) + QStringLiteral("','") + v(NIP_E)
           + QStringLiteral("','") + v(Tel_E) + QStringLiteral("');");
}

QString TFirmy::updateSql(qint64 key) const
{
    return QStringLiteral("Update \"Firmy\" SET \"Nazwa\"='") + v(Nazwa_E) + QStringLiteral("',\"Ulica\"='") + v(Ulica_E)
           + QStringLiteral("',\"Miasto\"='") + v(Miasto_E) + QStringLiteral("', \"Kod\"='") + v(Kod_E)
           + QStringLiteral("',\"Nip\"='") + v(NIP_E) + QStringLiteral("',\"telefon\"='") + v(Tel_E)
           + QStringLiteral("' where \"ID_F\"='") + QString::number(key) + QStringLiteral("' ");
}

QString TFirmy::deleteSql(qint64 key) const
{
    return QStringLiteral("Delete from \"Firmy\" where \"ID_F\"='") + QString::number(key) + QStringLiteral("'");
}

QString TFirmy::usedBy(qint64 key)
{
    Statement count(db);
    count.exec(QStringLiteral("Select (Select count(*) from \"Faktury\" where \"Wystawil\"='%1')"
                              "+(Select count(*) from \"FakturyEksp\" where \"Wystawil\"='%1') from RDB$DATABASE")
                   .arg(key));
    const qint64 n = count.asInteger();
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

std::optional<QString> TFirmy::choose(const QString& current)
{
    SelectedCompanyId = current;
    Wybierz_btn->setEnabled(true);
    ModalHost::show(*this);
    // Only a pick ("Wybierz", a double click) answers; closed otherwise, the caller keeps what it had.
    if (result() != QDialog::Accepted || SelectedCompanyId.isEmpty()) return std::nullopt;
    return SelectedCompanyId;
}

void TFirmy::FormShow()
{
    resetEditing();
    Pokaz();
    if (!SelectedCompanyId.isEmpty()) IBQuery1->locate(keyField(), SelectedCompanyId);
    clearBoxes();
    Nazwa_E->setFocus();
}

void TFirmy::FormClose()
{
    if (Wybierz_btn->isEnabled()) SelectedCompanyId = currentKeyText();
    AddressDictionary::FormClose();
}
