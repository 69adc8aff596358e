#pragma once
// All windows of the program over a fresh delivered database, as after start-up.
#include "TestSupport.h"
#include "app/Windows.h"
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


    TestDb t;
    ScriptedMessages messages;
    Database db;
    std::unique_ptr<Windows> windows;
};
