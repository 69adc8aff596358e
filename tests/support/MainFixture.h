/*
 * Inline helpers and a gtest fixture for the main-window suites. addTrip and addInvoice insert
 * rows into Delegacje and Faktury by SQL text. SetUp fills in employees, a hotel, a car and six
 * trips, copies the report templates into the working folder, creates the windows and opens the
 * main window for employee 1. Tests reach the main form through main, read its list through
 * listedIds and set its date range through setRange. TearDown fails the test if any error message
 * was shown.
 */
#pragma once
// A main window over a known set of trips, shared by the main window, command and report suites.
#include "TestSupport.h"
#include "app/Windows.h"
#include "core/Main.h"
#include "platform/db/DataSet.h"
#include "platform/ui/DataGrid.h"
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>

inline void addTrip(TestDb& t, int id, int employee, int settled, const QString& from, const QString& to, int hotel, double advance,
             double perDiem, const QString& car = QString())
{
    // An empty date becomes SQL NULL and any other is quoted, so "2026-03-02" gives '2026-03-02'.
    auto date = [](const QString& d) { return d.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("'%1'").arg(d); };
    t.exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Miasto\",\"Zaliczka\",\"Ilosc_dni\",\"Hotel\",\"Roz\","
                          "\"Data_Od\",\"Data_Do\",\"Nr_Del\",\"Diety\",\"Samochod\") VALUES ('%1','%2','Kraków','%3','1','%4',"
                          "'%5',%6,%7,'D/%1','%8','%9')")
               .arg(id).arg(employee).arg(advance).arg(hotel).arg(settled).arg(date(from), date(to)).arg(perDiem).arg(car));
}
inline void addInvoice(TestDb& t, int id, int trip, const char* amount)
{
    // Values go in by column position, with fixed values in the other columns; the invoice number
    // is F/ followed by the id.
    t.exec(QStringLiteral("INSERT INTO \"Faktury\" VALUES ('%1','1','%2','0','1','Paliwo','%3','F/%1','2026-03-02',NULL,NULL,0)")
               .arg(id).arg(trip).arg(QLatin1String(amount)));
}

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Employee 1 is the one opened; employee 2 owns only trip 5, which checks that other
        // employees' trips stay out.
        t.exec(QStringLiteral("INSERT INTO \"Pracownicy\" VALUES ('1','Jan','Kowalski','Handlowiec')"));
        t.exec(QStringLiteral("INSERT INTO \"Pracownicy\" VALUES ('2','Anna','Nowak','Serwis')"));
        t.exec(QStringLiteral("INSERT INTO \"Hotel\" (\"ID_H\",\"Nazwa\") VALUES ('2','Hotel Polonia')"));
        t.exec(QStringLiteral("INSERT INTO \"Samochody\" VALUES ('1','Skoda','Octavia','1968','2021','WA 1','aktywny')"));
        addTrip(t, 1, 1, 0, "2026-03-02", "2026-03-04", 2, 100, 135, "WA 1");  // 50.25 + 20 invoices: balance 105.25
        addInvoice(t, 1, 1, "50.25");
        addInvoice(t, 2, 1, "20");
        addTrip(t, 2, 1, 0, "2026-03-28", "2026-03-31", 1, 0, 180);   // 180, ends after the 30th
        addTrip(t, 3, 1, 1, "2026-02-10", "2026-02-11", 1, 0, 90);    // settled: 100
        addInvoice(t, 3, 3, "10");
        addTrip(t, 4, 1, 0, "2026-03-10", "2026-03-10", 99, 0, 45);   // its hotel is gone: not listed, still counted
        addTrip(t, 5, 2, 0, "2026-03-05", "2026-03-05", 1, 0, 45);    // another employee
        addTrip(t, 6, 1, 0, QString(), QString(), 1, 0, 1000);         // no dates: neither listed nor counted
        t.makeWorkingFolder();
        // The shipped report templates, as the working folder holds them.
        QDir().mkpath(QStringLiteral("frm"));
        // Only the .fr3 files from FRM_DIR are copied, into frm under the current directory.
        for (const QString& name : QDir(QStringLiteral(FRM_DIR)).entryList({QStringLiteral("*.fr3")}, QDir::Files))
            QFile::copy(QStringLiteral(FRM_DIR "/") + name, QStringLiteral("frm/") + name);
        // The windows are created only after the rows and templates are in place, and open then
        // shows the main window for employee 1.
        windows = std::make_unique<Windows>(db);
        main = windows->Form1;
        open(1, QStringLiteral("Jan Kowalski"));
    }
    void TearDown() override
    {
        windows.reset();
        // Any error message shown during the test fails it, with the messages listed one per line.
        EXPECT_TRUE(messages.errors().isEmpty()) << messages.errors().join(QLatin1Char('\n')).toStdString();
    }
    void open(qint64 employee, const QString& name)
    {
        main->CurrentEmployeeId = employee;
        main->CurrentEmployeeName = name;
        main->show();  // the show handler loads the list and the balance
    }
    int count(const QString& sql) { return t.count(sql); }
    QStringList listedIds() const
    {
        QStringList ids;
        // Column 0 of each row as text, in the order the main window's data set holds them.
        for (int r = 0; r < main->IBQuery1->recordCount(); ++r) ids << main->IBQuery1->value(r, 0).asString();
        return ids;
    }
    void setRange(const QDate& from, const QDate& to)
    {
        main->Data_OD->setDate(from);
        main->Data_DO->setDate(to);
    }

    TestDb t;
    ScriptedMessages messages;
    Database db;
    std::unique_ptr<Windows> windows;
    TForm1* main = nullptr;
};
