#pragma once
#include <QString>

// The employee the program works as: the key and the name shown and printed.
struct Employee {
    qint64 id = 0;
    QString name;
};
