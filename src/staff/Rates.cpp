/*
 * Reads and adds rows of "Stawki" by their "Parent" code; a code's current rate is its row with
 * "Aktualne" = '1'. dayRate turns a missing "1d" into an error that tells the user where to fill
 * it in.
 */
#include "staff/Rates.h"
#include "platform/Error.h"
#include "platform/db/Keys.h"
#include "platform/db/Sql.h"
#include "platform/db/Statement.h"

namespace Rates {
std::optional<Money> current(Database& db, const QString& code)
{
    Statement st(db);
    st.exec(QStringLiteral("Select \"Wartosc\" from \"Stawki\" where \"Aktualne\"='1' and \"Parent\"=?"), {code});
    // A null value, whether there is no current row or its "Wartosc" is empty, yields nothing.
    if (st.value().isNull()) return std::nullopt;
    return st.asMoney();
}

Money dayRate(Database& db)
{
    const std::optional<Money> rate = current(db, QStringLiteral("1d"));
    if (!rate) throw AppError(QStringLiteral("Brak aktualnej stawki diety jednodniowej (1d). Uzupełnij ją w menu Słowniki > Stawki."));
    return *rate;
}

bool known(Database& db, const QString& code)
{
    Statement st(db);
    st.exec(QStringLiteral("Select count(*) from \"Stawki\" where \"Parent\"=?"), {code});
    return st.asInteger() > 0;
}

void add(Database& db, const QString& code, Money value, const QString& remarks)
{
    insertWithNextKey(db, QStringLiteral("Stawki"), QStringLiteral("ID_ST"), [&](qint64 key) {
        // The new row is stored as current; the Money value goes through Sql::bind.
        Statement(db).exec(QStringLiteral("INSERT INTO \"Stawki\" (\"ID_ST\",\"Wartosc\",\"Aktualne\",\"Parent\",\"Uwagi\") VALUES (?,?,'1',?,?)"),
                           {key, Sql::bind(value), code, remarks});
    });
}
}
