/*
 * Lists, creates, re-passwords and drops the engine's users, and grants or revokes the program's
 * role to them. The engine takes a user name as an identifier, not as a parameter, so every name
 * passes plain() before it is spliced into a statement. A password goes in through Sql::quote.
 * Role membership is read from RDB$USER_PRIVILEGES rows with privilege 'M' on the role's name.
 * Both openList() and remove() rely on that lookup.
 */
#include "platform/db/Accounts.h"
#include "platform/Error.h"
#include "platform/db/Catalog.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Sql.h"
#include "platform/db/Statement.h"
#include <QRegularExpression>

namespace Accounts {
namespace {
// The name as it goes into a statement; anything but a plain identifier is refused.
QString plain(const QString& name)
{
    // A letter followed by up to thirty letters, digits or underscores, 31 characters at most.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,30}$"));
    if (!identifier.match(name).hasMatch()) throw AppError(QStringLiteral("Nazwa użytkownika „%1” nie jest dozwolona.").arg(name));
    // Upper case, the form that remove() compares against RDB$USER.
    return name.toUpper();
}
QString role() { return Catalog::identifier(QLatin1String(Database::ProgramRole)); }
}

void openList(DataSet& list)
{
    // ROLA is "tak" when the user holds the program's role and "nie" otherwise; trim drops the
    // CHAR padding of the system columns.
    list.open(QStringLiteral("select trim(u.SEC$USER_NAME) as UZYTKOWNIK, trim(iif(exists(select 1 from RDB$USER_PRIVILEGES p where "
                             "p.RDB$RELATION_NAME = ? and p.RDB$PRIVILEGE = 'M' and p.RDB$USER = u.SEC$USER_NAME), 'tak', 'nie')) as ROLA "
                             "from SEC$USERS u order by 1"),
              {QLatin1String(Database::ProgramRole)});
}

void add(Database& db, const QString& name, const QString& password)
{
    Statement st(db);
    st.exec(QStringLiteral("CREATE USER %1 PASSWORD '%2'").arg(plain(name), Sql::quote(password)));
    st.exec(QStringLiteral("GRANT %1 TO %2").arg(role(), plain(name)));
}

void setPassword(Database& db, const QString& name, const QString& password)
{
    Statement(db).exec(QStringLiteral("ALTER USER %1 PASSWORD '%2'").arg(plain(name), Sql::quote(password)));
}

void remove(Database& db, const QString& name)
{
    Statement st(db);
    st.exec(QStringLiteral("select count(*) from RDB$USER_PRIVILEGES where RDB$RELATION_NAME = ? and RDB$PRIVILEGE = 'M' and RDB$USER = ?"),
            {QLatin1String(Database::ProgramRole), plain(name)});
    // The role is revoked first, and only when the count shows the user holds it.
    if (st.asInteger() > 0) revokeRole(db, name);
    st.exec(QStringLiteral("DROP USER %1").arg(plain(name)));
}

// The role name goes through Catalog::identifier, the user name through plain().
void grantRole(Database& db, const QString& name) { Statement(db).exec(QStringLiteral("GRANT %1 TO %2").arg(role(), plain(name))); }

void revokeRole(Database& db, const QString& name) { Statement(db).exec(QStringLiteral("REVOKE %1 FROM %2").arg(role(), plain(name))); }
}
