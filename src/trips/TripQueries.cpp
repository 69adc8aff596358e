#include "trips/TripQueries.h"
#include "trips/PrivateCar.h"

QString TripQueries::invoicesSum()
{
    return QStringLiteral("coalesce((Select SUM(\"Faktury\".\"Kwota\") from \"Faktury\" where \"Faktury\".\"ID_D\"=\"Delegacje\".\"ID_D\"),0)");
}

QString TripQueries::balance(bool privateCars)
{
    // A private car's refund a kilometre is owed to the employee as the per diem is.
    return QStringLiteral("cast((") + invoicesSum() + QStringLiteral("+\"Diety\"-\"Zaliczka\"")
           + (privateCars ? QLatin1Char('+') + PrivateCar::refundTerm() : QString()) + QStringLiteral(")as numeric(18,2))");
}

QString TripQueries::abroad()
{
    return QStringLiteral("coalesce((Select trim(trim(z.\"Panstwo\") || case when z.\"Kurs_Ostateczny\"=1 then '' else ' (kurs wstępny)' end) "
                          "from \"DelegacjeZagraniczne\" z where z.\"ID_D\"=\"Delegacje\".\"ID_D\"),'')");
}
