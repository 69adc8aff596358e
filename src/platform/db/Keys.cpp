#include "platform/db/Keys.h"
#include "platform/db/Statement.h"

qint64 nextKey(Database& db, const QString& table, const QString& keyField)
{
    Statement st(db);
    st.exec(QStringLiteral("Select MAX(\"%1\") from \"%2\";").arg(keyField, table));
    return st.asInteger() + 1;
}
