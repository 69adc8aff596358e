#pragma once
#include <QString>

// The trip a window opened from the main list works on, with the employee it belongs to.
struct TripContext {
    qint64 employeeId = 0;
    QString employeeName;
    qint64 tripId = 0;        // 0: no trip chosen
    QString tripNumber;
    QString city;
    QString carRegistration;
};
