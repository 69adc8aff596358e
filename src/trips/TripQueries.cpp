#include "trips/TripQueries.h"

QString TripQueries::invoicesSum()
{
    return QStringLiteral("coalesce((Select SUM(\"Faktury\".\"Kwota\") from \"Faktury\" where \"Faktury\".\"ID_D\"=\"Delegacje\".\"ID_D\"),0)");
}

QString TripQueries::balance()
{
    return QStringLiteral("cast((") + invoicesSum() + QStringLiteral("+\"Diety\"-\"Zaliczka\")as numeric(18,2))");
}
