#include "platform/db/Keys.h"
#include "platform/Error.h"
#include "platform/db/Statement.h"

qint64 nextKey(Database& db, const QString& table, const QString& keyField)
{
    Statement st(db);
    st.exec(QStringLiteral("Select MAX(\"%1\") from \"%2\";").arg(keyField, table));
    return st.asInteger() + 1;
}

qint64 insertWithNextKey(Database& db, const QString& table, const QString& keyField,
                         const std::function<void(qint64 key)>& insert)
{
    // The action's snapshot does not see keys committed by others after it started, so the
    // largest key is read once and then counted up until a free one is found (however many other
    // workstations took meanwhile); a failed insert leaves nothing behind. Only a clash on this
    // key is retried: any other refusal is the caller's.
    const QString thisKey = QStringLiteral("(\"%1\" = ").arg(keyField);
    qint64 key = nextKey(db, table, keyField);
    for (;; ++key) {
        try {
            insert(key);
            return key;
        } catch (const AppError& e) {
            if (!e.text().contains(QLatin1String("violation of PRIMARY or UNIQUE KEY")) || !e.text().contains(thisKey)) throw;
        }
    }
}
