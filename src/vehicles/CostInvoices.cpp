#include "vehicles/CostInvoices.h"
#include "app/Windows.h"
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

bool showItems(Windows& windows, qint64 invoiceId, bool readOnly)
{
    if (invoiceId < 1) return false;
    TFE_Pozycje_Form& items = *windows.FE_Pozycje_Form;
    items.CostInvoiceId = invoiceId;
    items.ItemsReadOnly = readOnly ? 1 : 0;
    ModalHost::show(items);
    return true;
}
}
