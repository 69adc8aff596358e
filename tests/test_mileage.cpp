// The mileage log of a trip: legs, suggestions, fuel consumption and its printout.
#include "platform/ui/Guard.h"
#include "AppFixture.h"
#include "platform/db/DataSet.h"
#include "platform/report/ReportPreview.h"
#include "trips/Kilometrowka.h"
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Copies report template 4.fr3 into the working "frm" folder, where printing looks for it, then
// seeds employee 1, car WA 1, trip 5 in that car and a fuel invoice of 14.6 for trip 5, and shows
// the log for that trip.
class Mileage : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        QDir().mkpath(QStringLiteral("frm"));
        QFile::copy(QStringLiteral(FRM_DIR "/4.fr3"), QStringLiteral("frm/4.fr3"));
        t.addEmployee(1, QStringLiteral("Jan"), QStringLiteral("Kowalski"), QStringLiteral("Handlowiec"));
        t.addCar(1, QStringLiteral("Skoda"), QStringLiteral("Octavia"), QStringLiteral("1968"), QStringLiteral("2021"), QStringLiteral("WA 1"));
        t.exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Nr_Del\",\"Miasto\",\"Hotel\",\"Roz\",\"Data_Od\",\"Data_Do\","
                              "\"Samochod\") VALUES ('5','1','D/5','Kraków','1','0','2026-03-02','2026-03-04','WA 1')"));
        t.exec(QStringLiteral("INSERT INTO \"Faktury\" VALUES ('1','1','5','0','1','Paliwo','90','F/1','2026-03-02',14.6,NULL,0)"));
        form = windows->Kilom_Form;
        form->EmployeeId = 1;
        form->TripId = 5;
        form->show();
    }
    // Types one leg into the edits and adds it, as a user would.
    void leg(const char* from, const char* to, const char* km)
    {
        form->ZEdit->setText(QString::fromUtf8(from));
        form->DoEdit->setText(QString::fromUtf8(to));
        form->LKEdit->setText(QLatin1String(km));
        form->AddBitBtnClick();
    }
    TKilom_Form* form = nullptr;
};
}

TEST_F(Mileage, AddingALegPreparesTheWayBackAndConsumptionFollows)
{
    EXPECT_EQ(form->Nr_DelLabel->text(), QStringLiteral("D/5"));
    EXPECT_EQ(form->SpalanieEdit->text(), QStringLiteral("0.00"));  // no legs yet: left alone
    form->Data->setDate(QDate(2026, 3, 2));
    leg("Warszawa", "Kraków", "130");
    // After an add, the edits are filled for the way back: the places are swapped and the distance
    // is kept.
    EXPECT_EQ(form->ZEdit->text(), QStringLiteral("Kraków"));
    EXPECT_EQ(form->DoEdit->text(), QStringLiteral("Warszawa"));
    EXPECT_EQ(form->LKEdit->text(), QStringLiteral("130"));
    form->LKEdit->setText(QStringLiteral("70"));
    form->AddBitBtnClick();
    ASSERT_EQ(form->IBQuery1->recordCount(), 2);
    // Consumption per 100 km is litres × 100 / km: 14.6 × 100 / 200 = 7.30.
    EXPECT_EQ(form->SpalanieEdit->text(), QStringLiteral("7.30"));  // 14.6 l over 200 km, not rounded to whole litres first

    // Clicking a row copies it into the edits; editing then rewrites that leg, 70 becoming 135.
    form->IBQuery1->setCurrentRow(1);
    form->DBGrid1CellClick();
    form->LKEdit->setText(QStringLiteral("135"));
    form->EditBitBtnClick();
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Kilometrowka\" where \"Kilometry\"=135")), 1);

    // The longest and the shortest distance ever logged between two places, either way, any letter case.
    form->ZEdit->setText(QStringLiteral("warszawa"));
    form->DoEdit->setText(QStringLiteral("KRAKÓW"));
    // A single click fills the longest logged distance for the pair (135) and a double click the
    // shortest (130).
    form->LKEditClick();
    EXPECT_EQ(form->LKEdit->text(), QStringLiteral("135"));
    form->LKEditDblClick();
    EXPECT_EQ(form->LKEdit->text(), QStringLiteral("130"));

    // The first confirmation is answered no, so nothing is deleted; the second is answered yes.
    messages.answers = {false, true};
    form->DelBitBtnClick();
    EXPECT_EQ(form->IBQuery1->recordCount(), 2);
    form->DelBitBtnClick();
    EXPECT_EQ(form->IBQuery1->recordCount(), 1);
    EXPECT_TRUE(messages.errors().isEmpty()) << errorsText();
}

TEST_F(Mileage, PlaceNamesExpandFromTheCityList)
{
    // A key press completes a typed prefix from the city list regardless of letter case; text that
    // matches no city stays as typed.
    form->ZEdit->setText(QStringLiteral("zakop"));
    form->ZEditKeyPress();
    EXPECT_EQ(form->ZEdit->text(), QStringLiteral("Zakopane"));
    form->DoEdit->setText(QStringLiteral("Nie ma takiej"));
    form->DoEditKeyPress();
    EXPECT_EQ(form->DoEdit->text(), QStringLiteral("Nie ma takiej"));
    form->EditBitBtnClick();  // nothing clicked: nothing rewritten
    EXPECT_EQ(messages.texts(QStringLiteral("info")), QStringList{QStringLiteral("Wybierz wpis z listy.")});
}

TEST_F(Mileage, ConsumptionOverADateRange)
{
    // Over the range, all legs and all fuel count: 14.6 + 5.4 = 20 l over 100 + 100 km is 10.00
    // per 100 km, while the label still names trip 5.
    leg("A", "B", "100");
    t.exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Nr_Del\",\"Hotel\",\"Roz\",\"Data_Od\",\"Data_Do\") "
                          "VALUES ('6','1','D/6','1','0','2026-04-01','2026-04-02')"));
    t.exec(QStringLiteral("INSERT INTO \"Faktury\" VALUES ('2','1','6','0','1','Paliwo','90','F/2','2026-04-01',5.4,NULL,0)"));
    t.exec(QStringLiteral("INSERT INTO \"Kilometrowka\" VALUES ('9','2026-04-01','B','C','100','6','1')"));
    form->DateCheckS->setChecked(true);
    EXPECT_TRUE(form->PrzeliczBtn->isEnabled());
    form->Data_OdS->setDate(QDate(2026, 3, 1));
    form->Data_DoS->setDate(QDate(2026, 4, 30));
    form->PrzeliczBtnClick();
    EXPECT_EQ(form->SpalanieEdit->text(), QStringLiteral("10.00"));  // 20 l over 200 km
    EXPECT_EQ(form->Nr_DelLabel->text(), QStringLiteral("D/5"));
    form->IBQuery1->setCurrentRow(0);  // a change (the first leg rewritten) shows the trip's figure again
    form->DBGrid1CellClick();
    form->EditBitBtnClick();
    EXPECT_FALSE(form->DateCheckS->isChecked());
    // Editing turns the range off, and trip 5 alone is 14.6 l over its single 100 km leg, which
    // gives 14.60.
    EXPECT_EQ(form->SpalanieEdit->text(), QStringLiteral("14.60"));
}

TEST_F(Mileage, TheLogPrintsWithTheTripCarAndEmployee)
{
    leg("Warszawa", "Kraków", "130");
    form->Podsum->setChecked(true);
    form->Cel->setChecked(true);
    QString html;
    // The scripted modal reads the preview's HTML and returns 0, which closes the dialog without
    // further input.
    ScriptedModal modal([&](QDialog& d) {
        if (auto* p = qobject_cast<ReportPreview*>(&d)) html = p->html();
        return 0;
    });
    form->BitBtnPrintClick();
    EXPECT_TRUE(html.contains(QStringLiteral("Jan Kowalski")));
    EXPECT_TRUE(html.contains(QStringLiteral("<b>Skoda Octavia</b>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("delegacja D/5")));
    EXPECT_TRUE(html.contains(QStringLiteral("Razem kilometrów")));
    EXPECT_TRUE(messages.errors().isEmpty()) << errorsText();
}

// A leg needs both places and some distance: each refusal names its box, nothing is written.
TEST_F(Mileage, AnEmptyLegIsRefused)
{
    struct Case { const char *from, *to, *km, *error; };
    // A place of spaces only counts as empty, and both zero and negative distances give the same
    // refusal.
    const Case cases[] = {{"", "B", "10", "Skąd: wpisz miejsce wyjazdu."},
                          {"A", " ", "10", "Dokąd: wpisz miejsce przyjazdu."},
                          {"A", "B", "0", "Liczba kilometrów: wpisz przejechane kilometry (więcej niż 0)."},
                          {"A", "B", "-5", "Liczba kilometrów: wpisz przejechane kilometry (więcej niż 0)."}};
    for (const Case& c : cases) {
        // The boxes are cleared for each case, so only that case's refusal is compared.
        messages.boxes.clear();
        form->ZEdit->setText(QString::fromUtf8(c.from));
        form->DoEdit->setText(QString::fromUtf8(c.to));
        form->LKEdit->setText(QLatin1String(c.km));
        // guard catches the refusal the way the window's handlers do, so the loop goes on.
        guard([&] { form->AddBitBtnClick(); });
        EXPECT_EQ(messages.errors(), QStringList{QString::fromUtf8(c.error)}) << c.from << "/" << c.to << "/" << c.km;
    }
    // None of the refused legs reached the table.
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Kilometrowka\"")), 0);
    messages.boxes.clear();
}
