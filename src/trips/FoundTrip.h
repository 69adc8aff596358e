#pragma once
#include <QString>

// A trip a search window hands back: its key and whether it is settled ("Roz" "1") or not ("0").
struct FoundTrip {
    qint64 id = 0;
    QString roz;
};
