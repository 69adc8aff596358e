/*
 * Reads the change trail "HistoriaZmian" into a DataSet. describedColumns supplies the select
 * list. open joins that list with a Lines condition and binds the condition's values. ofTrip
 * builds such a condition for one trip, while openAfterSettlement writes its own condition and its
 * own order.
 */
#include "platform/db/ChangeTrail.h"
#include "platform/db/DataSet.h"

namespace ChangeTrail {
// A table name not listed here comes out as stored. Any change code other than 'I' or 'U' reads as
// 'usunięto'.
QString describedColumns()
{
    return QStringLiteral(
        "cast(h.\"Czas\" as timestamp) as \"Czas\", h.\"Uzytkownik\", "
        "case h.\"Tabela\" when 'Delegacje' then 'Delegacja' when 'Faktury' then 'Faktura' when 'FakturyWaluta' then 'Faktura (waluta)' "
        "when 'Kilometrowka' then 'Kilometrówka' when 'DelegacjeZagraniczne' then 'Podróż zagraniczna' when 'DelegacjeEtapy' then 'Etap podróży' "
        "when 'DelegacjePrywatne' then 'Samochód prywatny' when 'DietyPrzepisy' then 'Dieta wg przepisów' "
        "when 'DelegacjePolecenie' then 'Polecenie wyjazdu' "
        "when 'EwidencjaPrzebiegu' then 'Ewidencja przebiegu' when 'StanyLicznika' then 'Stan licznika' else h.\"Tabela\" end as \"Co\", "
        "h.\"Klucz\", case h.\"Zmiana\" when 'I' then 'dodano' when 'U' then 'zmieniono' else 'usunięto' end as \"Zmiana\", "
        "h.\"Kolumna\", h.\"Stara\", h.\"Nowa\"");
}

void open(DataSet& list, const Lines& lines)
{
    // The where text is spliced into the statement as it stands, so its '?' marks must match
    // params one for one, in order.
    list.open(QStringLiteral("select %1 from \"HistoriaZmian\" h where %2 order by h.\"ID_HZ\" desc").arg(describedColumns(), lines.where),
              lines.params);
}

// ofTrip(42) gives the condition h."ID_D"=? with 42 bound to it.
Lines ofTrip(qint64 trip) { return {QStringLiteral("h.\"ID_D\"=?"), {trip}}; }

// The first subquery finds the latest trail line that set Delegacje.Roz to '1'. Only non-insert
// lines after that line count, and lines from the transaction that wrote it are left out. The trip
// is bound three times, once for each '?'. For a trip never settled, both maxima are NULL, so the
// comparisons are unknown and no line is returned.
void openAfterSettlement(DataSet& list, qint64 trip)
{
    // The settlement is the transaction that set the trip's flag; what came later, in other transactions, is a correction.
    list.open(QStringLiteral("select %1 from \"HistoriaZmian\" h where h.\"ID_D\"=? and h.\"Zmiana\"<>'I' and h.\"ID_HZ\" > "
                             "(select max(s.\"ID_HZ\") from \"HistoriaZmian\" s where s.\"ID_D\"=? and s.\"Tabela\"='Delegacje' and s.\"Kolumna\"='Roz' "
                             "and s.\"Nowa\"='1') and h.\"Transakcja\" <> (select max(s.\"Transakcja\") from \"HistoriaZmian\" s where s.\"ID_D\"=? "
                             "and s.\"Tabela\"='Delegacje' and s.\"Kolumna\"='Roz' and s.\"Nowa\"='1') order by h.\"ID_HZ\"")
                  .arg(describedColumns()),
              {trip, trip, trip});
}
}
