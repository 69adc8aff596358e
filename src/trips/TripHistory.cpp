#include "trips/TripHistory.h"
#include "platform/Text.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Messages.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The trail's lines in Polish: what was changed, and how.
const char* const Described =
    "cast(h.\"Czas\" as timestamp) as \"Czas\", h.\"Uzytkownik\", "
    "case h.\"Tabela\" when 'Delegacje' then 'Delegacja' when 'Faktury' then 'Faktura' when 'FakturyWaluta' then 'Faktura (waluta)' "
    "when 'Kilometrowka' then 'Kilometrówka' when 'DelegacjeZagraniczne' then 'Podróż zagraniczna' when 'DelegacjeEtapy' then 'Etap podróży' "
    "when 'DelegacjePrywatne' then 'Samochód prywatny' when 'DietyPrzepisy' then 'Dieta wg przepisów' else h.\"Tabela\" end as \"Co\", "
    "h.\"Klucz\", case h.\"Zmiana\" when 'I' then 'dodano' when 'U' then 'zmieniono' else 'usunięto' end as \"Zmiana\", "
    "h.\"Kolumna\", h.\"Stara\", h.\"Nowa\"";
}

namespace TripHistory {
QString changesAfterSettlement(Database& db, qint64 trip)
{
    // The settlement is the transaction that set the trip's flag; what came later, in other transactions, is a correction.
    DataSet later(db);
    later.open(QStringLiteral("select %1 from \"HistoriaZmian\" h where h.\"ID_D\"=%2 and h.\"Zmiana\"<>'I' and h.\"ID_HZ\" > "
                              "(select max(s.\"ID_HZ\") from \"HistoriaZmian\" s where s.\"ID_D\"=%2 and s.\"Tabela\"='Delegacje' and s.\"Kolumna\"='Roz' "
                              "and s.\"Nowa\"='1') and h.\"Transakcja\" <> (select max(s.\"Transakcja\") from \"HistoriaZmian\" s where s.\"ID_D\"=%2 "
                              "and s.\"Tabela\"='Delegacje' and s.\"Kolumna\"='Roz' and s.\"Nowa\"='1') order by h.\"ID_HZ\"")
                   .arg(QString::fromUtf8(Described))
                   .arg(trip));
    QStringList lines;
    for (int r = 0; r < later.recordCount(); ++r) {
        const QString column = later.value(r, 5).asString();
        QString what = later.value(r, 2).asString() + QStringLiteral(" ") + later.value(r, 3).asString();
        if (!column.isEmpty())
            what += QStringLiteral(", %1 %2 → %3").arg(column, later.value(r, 6).asString().trimmed(), later.value(r, 7).asString().trimmed());
        else
            what += QStringLiteral(" ") + later.value(r, 4).asString();
        lines << QStringLiteral("%1 %2: %3")
                     .arg(later.value(r, 0).value().toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")), later.value(r, 1).asString(), what);
    }
    return lines.join(QStringLiteral("; "));
}
}

TTripHistoryForm::TTripHistoryForm(Database& db, QWidget* parent) : Form(QStringLiteral("Historia zmian"), parent), db(db)
{
    IBQuery1 = new DataSet(db, this);
    Label1 = new QLabel(this);
    DBGrid1 = new DataGrid(*IBQuery1, this);
    DBGrid1->setColumns({{QStringLiteral("Czas"), QStringLiteral("Kiedy"), true, 130},
                         {QStringLiteral("Uzytkownik"), QStringLiteral("Kto"), true, 90},
                         {QStringLiteral("Co"), QStringLiteral("Co"), true, 130},
                         {QStringLiteral("Klucz"), QStringLiteral("Nr"), true, 50},
                         {QStringLiteral("Zmiana"), QStringLiteral("Zmiana"), true, 80},
                         {QStringLiteral("Kolumna"), QStringLiteral("Pole"), true, 110},
                         {QStringLiteral("Stara"), QStringLiteral("Było"), true, 130},
                         {QStringLiteral("Nowa"), QStringLiteral("Jest"), true, 130}});
    Koniec_btn = new QPushButton(QStringLiteral("&Koniec"), this);
    Koniec_btn->setDefault(true);
    connect(Koniec_btn, &QPushButton::clicked, this, [this] { reject(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Koniec_btn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(960, 420);
}

void TTripHistoryForm::open(qint64 trip, const QString& number)
{
    TripId = trip;
    TripNumber = number;
    ModalHost::show(*this);
}

void TTripHistoryForm::FormShow()
{
    IBQuery1->open(QStringLiteral("select %1 from \"HistoriaZmian\" h where h.\"ID_D\"=%2 order by h.\"ID_HZ\" desc")
                       .arg(QString::fromUtf8(Described))
                       .arg(TripId));
    Label1->setText(IBQuery1->recordCount() > 0
                        ? QStringLiteral("Delegacja %1: zmiany zapisane przez bazę danych, od najnowszej.").arg(TripNumber)
                        : QStringLiteral("Delegacja %1: baza danych nie zapisała jeszcze żadnej zmiany.").arg(TripNumber));
    DBGrid1->setFocus();
}
