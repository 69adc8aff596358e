#include "invoices/InvoiceQueries.h"
#include "platform/db/Statement.h"

QString InvoiceQueries::departmentName()
{
    return QStringLiteral("CASE WHEN \"ID_DZIAL\"=0 THEN 'Administracja' WHEN \"ID_DZIAL\"=1 THEN 'KORA' WHEN \"ID_DZIAL\"=2 THEN "
                          "'TEMAR' END as DZIAL");
}

void InvoiceQueries::deleteAllocations(Statement& st, const QString& invoiceCondition)
{
    st.exec(QStringLiteral("Delete from \"Produkt\" where \"ID_PROD\" in (Select \"ID_PROD\" from \"Faktury\" where ") + invoiceCondition
            + QStringLiteral(") or \"ID_FV\" in (Select \"ID_F\" from \"Faktury\" where ") + invoiceCondition + QStringLiteral(")"));
}
