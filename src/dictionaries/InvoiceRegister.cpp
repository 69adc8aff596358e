#include "dictionaries/InvoiceRegister.h"
#include "platform/db/Catalog.h"
#include "platform/db/Statement.h"

namespace InvoiceRegister {
bool numberBooked(Database& db, const QString& table, const QString& number, qint64 seller)
{
    Statement st(db);
    st.exec(QStringLiteral("Select Count(*) from %1 where (\"Nr_Fv\" = ? and \"Wystawil\"=?)").arg(Catalog::identifier(table)), {number, seller});
    if (st.asInteger() != 0) return true;
    // Booked in the other table (a trip invoice as an operating cost, or the other way round): the
    // database keeps one register of both.
    st.exec(QStringLiteral("Select count(*) from \"NumeryFaktur\" where \"Wystawca\"=\"WYSTAWCA\"(?) and \"Nr_Fv\"=TRIM(?)"), {seller, number});
    return st.asInteger() != 0;
}

bool ksefBooked(Database& db, const QString& ksefNumber)
{
    Statement st(db);
    st.exec(QStringLiteral("Select count(*) from \"FakturyKSeF\" where \"NrKSeF\"=?"), {ksefNumber});
    return st.asInteger() != 0;
}

void keepKsefNumber(Database& db, const QString& ksefNumber, const QString& table, qint64 key)
{
    Statement(db).exec(QStringLiteral("INSERT INTO \"FakturyKSeF\" (\"NrKSeF\",\"Tabela\",\"ID\") VALUES (?,?,?)"), {ksefNumber, table, key});
}
}
