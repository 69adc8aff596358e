#pragma once
// All windows of the program over a fresh delivered database, as after start-up.
#include "TestSupport.h"
#include "app/Windows.h"
#include "trips/Roz_Del.h"
#include <gtest/gtest.h>
#include <memory>

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.makeWorkingFolder();
        windows = std::make_unique<Windows>(db);
    }
    void TearDown() override { windows.reset(); }
    // The errors shown so far, for a failure message.
    std::string errorsText() const { return messages.errors().join(QLatin1Char('\n')).toStdString(); }
    int count(const QString& sql) { return t.count(sql); }
    // The settlement window of a trip, shown without waiting for it (the test drives it).
    TForm4& showSettlement(qint64 trip, qint64 employee, const QString& number, const QString& employeeName)
    {
        TForm4& settlement = *windows->Form4;
        settlement.TripId = trip;
        settlement.EmployeeId = employee;
        settlement.TripNumber = number;
        settlement.EmployeeName = employeeName;
        settlement.show();
        return settlement;
    }


    TestDb t;
    ScriptedMessages messages;
    Database db;
    std::unique_ptr<Windows> windows;
};
