#include "vehicles/CostInvoices.h"
#include "platform/ui/Messages.h"
#include "vehicles/FE_Pozycje.h"

namespace CostInvoices {
QString paymentWords()
{
    return QStringLiteral("CASE \"Platnosc\" WHEN '1' THEN 'Przelew' WHEN '0' THEN 'Gotówka' END \"Platnosc2\"");
}

QString carWords()
{
    return QStringLiteral("CASE \"FakturyEksp\".\"ID_S\" WHEN '0' THEN 'Nie' ELSE (Select \"Nr_rej\" from \"Samochody\" where "
                          "\"ID_S\"=\"FakturyEksp\".\"ID_S\") END \"Samochod\"");
}
}
