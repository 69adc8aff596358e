// The hotel, company and city dictionaries: lists, searches, maintenance and the chooser contracts.
#include "app/Build.h"
#include <algorithm>
#include "AppFixture.h"
#include "dictionaries/Miasto.h"
#include "dictionaries/Slow_Firm.h"
#include "dictionaries/Slow_Hotel.h"
#include "platform/db/DataSet.h"
#include "platform/ui/DataGrid.h"
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// Reads column 0 of every record as text, in the list's own order, so comparisons check both which
// keys are listed and their order; an empty list gives an empty QStringList.
QStringList keys(DataSet& list)
{
    QStringList out;
    for (int r = 0; r < list.recordCount(); ++r) out << list.value(r, 0).asString();
    return out;
}

// Adds hotels 2 to 5 beside hotel 1, which the database already holds, as the opening test expects
// keys 1 to 5.
class Hotels : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Names "Abcd", "ABC SA" and "XY Abc" separate a prefix match from a match anywhere; codes
        // 30-001 and 130-01 do the same for postal codes, and "Kraków" against "KRAKÓW" tests case
        // folding of Polish letters.
        t.exec(QStringLiteral("INSERT INTO \"Hotel\" VALUES ('2','Abcd','ul. Długa 1','Kraków','30-001','6760000001','12 111','cichy')"));
        t.exec(QStringLiteral("INSERT INTO \"Hotel\" VALUES ('3','ABC SA','Rynek 2','Wadowice','130-01','5510000002','33 222','Parking')"));
        t.exec(QStringLiteral("INSERT INTO \"Hotel\" VALUES ('4','XY Abc','Polna 3','KRAKÓW','31-002','6760000003','12 333','')"));
        // Only the key and the name are set, so the other columns stay null; an empty search
        // leaves this hotel out.
        t.exec(QStringLiteral("INSERT INTO \"Hotel\" (\"ID_H\",\"Nazwa\") VALUES ('5','Abc bez adresu')"));
        hotel = windows->Hotel;
        hotel->show();
    }
    // Every call sets all four boxes, blanking those not given, so one case's criteria never carry
    // into the next.
    void search(const QString& name, const QString& kod = QString(), const QString& city = QString(), const QString& remarks = QString())
    {
        hotel->Nazwa_E->setText(name);
        hotel->Kod_E->setText(kod);
        hotel->Miasto_E->setText(city);
        hotel->Uwagi_M->setPlainText(remarks);
        hotel->Szukaj_btnClick();
    }
    THotel* hotel = nullptr;
};
}

TEST_F(Hotels, OpeningListsEveryHotelByKeyWithEmptyBoxes)
{
    EXPECT_EQ(keys(*hotel->IBQuery1), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(hotel->IBQuery1->currentRow(), 0);
    EXPECT_TRUE(hotel->Nazwa_E->text().isEmpty());
    EXPECT_FALSE(hotel->Edytuj_Btn->isEnabled());
    EXPECT_TRUE(hotel->DBGrid1->isColumnHidden(7));  // the remarks
}

// Each case lists the keys expected in list order; the streamed criteria name the failing case.
TEST_F(Hotels, SearchMatchesPrefixesAsEachColumnRequires)
{
    struct Case { const char* name; const char* kod; const char* city; const char* remarks; QStringList expected; };
    const Case cases[] = {
        {"", "", "", "", {"1", "2", "3", "4"}},      // empty boxes: every hotel without nulls
        {"abc", "", "", "", {"2", "3"}},              // prefix, any letter case; not "XY Abc"
        {"%abc", "", "", "", {"2", "3", "4"}},        // a typed % is a wildcard
        {"", "30", "", "", {"2"}},                    // postal code: prefix, so not 130-01
        {"", "", "kraków", "", {"2", "4"}},           // city compares without letter case, Polish letters too
        {"", "", "", "PARK", {"3"}},                  // remarks too
    };
    for (const Case& c : cases) {
        search(QString::fromUtf8(c.name), QString::fromUtf8(c.kod), QString::fromUtf8(c.city), QString::fromUtf8(c.remarks));
        EXPECT_EQ(keys(*hotel->IBQuery1), c.expected) << c.name << "|" << c.kod << "|" << c.city << "|" << c.remarks;
    }
    search(QStringLiteral("O'Brien"));  // an apostrophe is just a letter
    EXPECT_TRUE(keys(*hotel->IBQuery1).isEmpty());
    EXPECT_TRUE(messages.errors().isEmpty()) << errorsText();
}

// Adding twice with the same boxes gives keys 6 and 7 after the five existing hotels, so mid(5)
// takes just the new ones.
TEST_F(Hotels, AddModifyAndRemarksKeepWhatWasTyped)
{
    hotel->Nazwa_E->setText(QStringLiteral("Hotel O'Hara"));
    hotel->Uwagi_M->setPlainText(QStringLiteral("linia 1\nlinia 2"));
    hotel->Dodaj_btnClick();
    hotel->Dodaj_btnClick();
    EXPECT_EQ(keys(*hotel->IBQuery1).mid(5), (QStringList{"6", "7"}));
    EXPECT_EQ(t.scalar(QStringLiteral("Select \"Nazwa\" from \"Hotel\" where \"ID_H\"=6")).toString(), QStringLiteral("Hotel O'Hara"));
    EXPECT_EQ(hotel->Nazwa_E->text(), QStringLiteral("Hotel O'Hara"));  // the boxes keep their text

    // Row 5 is key 6; the boxes are emptied first, so the edit must refill them from the record
    // and not keep the typed text.
    hotel->IBQuery1->setCurrentRow(5);
    hotel->Nazwa_E->clear();
    hotel->Uwagi_M->clear();
    hotel->Edytuj1Click();
    EXPECT_EQ(hotel->Nazwa_E->text(), QStringLiteral("Hotel O'Hara"));
    EXPECT_EQ(hotel->Uwagi_M->toPlainText(), QStringLiteral("linia 1\nlinia 2"));
    EXPECT_TRUE(hotel->Edytuj_Btn->isEnabled());
    hotel->Miasto_E->setText(QStringLiteral("Łódź"));
    hotel->Edytuj_BtnClick();
    EXPECT_FALSE(hotel->Edytuj_Btn->isEnabled());
    EXPECT_TRUE(hotel->Nazwa_E->text().isEmpty());
    EXPECT_EQ(t.scalar(QStringLiteral("Select \"Miasto\" from \"Hotel\" where \"ID_H\"=6")).toString(), QStringLiteral("Łódź"));
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Hotel\" where \"Miasto\"='Łódź'")), 1);
}

// Two trips point at hotel 2, so the refusal names that count.
TEST_F(Hotels, AHotelThatTripsUseIsNotDeletedOthersAreAskedAbout)
{
    t.exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"Hotel\") VALUES ('1','2')"));
    t.exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"Hotel\") VALUES ('2','2')"));
    // Row 1 is key 2 in the key-ordered list.
    hotel->IBQuery1->setCurrentRow(1);
    hotel->Usun1Click();
    EXPECT_EQ(messages.texts(QStringLiteral("info")),
              QStringList{QStringLiteral("Hotelu „Abcd” nie można usunąć: jest wpisany w 2 delegacjach.")});
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Hotel\" where \"ID_H\"=2")), 1);

    hotel->IBQuery1->setCurrentRow(0);  // the default hotel of new trips
    hotel->Usun1Click();
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Hotel\" where \"ID_H\"=1")), 1);

    // Clearing the boxes leaves only the coming question in the log; the scripted answers are used
    // in order, "no" on the first delete and "yes" on the second.
    messages.boxes.clear();
    messages.answers = {false, true};
    hotel->IBQuery1->setCurrentRow(2);
    hotel->Usun1Click();
    EXPECT_EQ(messages.texts(QStringLiteral("ask")), QStringList{QStringLiteral("Czy usunąć hotel „ABC SA”?")});
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Hotel\" where \"ID_H\"=3")), 1);
    hotel->Usun1Click();
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Hotel\" where \"ID_H\"=3")), 0);
    // The list is re-read after the delete, without key 3.
    EXPECT_EQ(keys(*hotel->IBQuery1), (QStringList{"1", "2", "4", "5"}));
}

// Row 2 is key 3; each close must write it back, whichever way the window is shut.
TEST_F(Hotels, ChooseModeHandsBackTheCurrentRowHoweverTheWindowCloses)
{
    struct Close { const char* how; std::function<void(THotel&)> close; };
    const Close closes[] = {{"Wybierz", [](THotel& h) { h.Wybierz_btnClick(); }},
                            {"Koniec", [](THotel& h) { h.BitBtn3Click(); }},
                            {"close box", [](THotel& h) { h.reject(); }}};
    for (const Close& c : closes) {
        // Setting the choice to 1 before each close means a 3 left over from the previous close
        // cannot pass the check.
        hotel->SelectedHotelId = 1;
        hotel->show();
        hotel->IBQuery1->setCurrentRow(2);
        c.close(*hotel);
        EXPECT_EQ(hotel->SelectedHotelId, 3) << c.how;
        EXPECT_FALSE(hotel->isVisible()) << c.how;
    }
    // Browse mode leaves the choice alone.
    hotel->Wybierz_btn->setEnabled(false);
    hotel->show();
    hotel->IBQuery1->setCurrentRow(1);
    hotel->BitBtn3Click();
    EXPECT_EQ(hotel->SelectedHotelId, 3);
}

// The first reject closes the window SetUp opened, so the next show reads the new mode.
TEST_F(Hotels, SingleHotelModeShowsOneHotelReadOnlyForOneOpening)
{
    hotel->reject();
    hotel->SelectedHotelId = 3;
    hotel->SingleHotelMode = 1;
    hotel->show();
    EXPECT_EQ(keys(*hotel->IBQuery1), QStringList{"3"});
    for (QPushButton* b : {hotel->Szukaj_btn, hotel->Edytuj_Btn, hotel->Dodaj_btn, hotel->Wybierz_btn}) EXPECT_TRUE(b->isHidden());
    hotel->Uwagi1Click();
    EXPECT_EQ(messages.texts(QStringLiteral("info")), QStringList{QStringLiteral("Parking")});
    hotel->reject();
    // Closing resets the mode, so it lasts for one opening only.
    EXPECT_EQ(hotel->SingleHotelMode, 0);

    // A missing key yields an empty list, not an error.
    hotel->SelectedHotelId = 99;  // a hotel that no longer exists
    hotel->SingleHotelMode = 1;
    hotel->show();
    EXPECT_EQ(hotel->IBQuery1->recordCount(), 0);
    hotel->reject();
    // The opening after that is a normal one again: all five hotels and the hidden buttons shown.
    hotel->show();
    EXPECT_EQ(hotel->IBQuery1->recordCount(), 5);
    EXPECT_FALSE(hotel->Szukaj_btn->isHidden());
    EXPECT_FALSE(hotel->Wybierz_btn->isHidden());
}

namespace {
// Company 1 is already in the database, as the adding test's keys 1 to 6 show; codes 90-001,
// 190-01 and 90-002 test a prefix match on the postal code.
class Companies : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        t.exec(QStringLiteral("INSERT INTO \"Firmy\" VALUES ('2','Abcd','Długa 1','Łódź','90-001','111','42 1')"));
        t.exec(QStringLiteral("INSERT INTO \"Firmy\" VALUES ('3','ABC SA','Krótka 2','Łódź','190-01','222','42 2')"));
        t.exec(QStringLiteral("INSERT INTO \"Firmy\" VALUES ('4','XY Abc','Polna 3','Łódź','90-002','333','42 3')"));
        firmy = windows->Firmy;
        firmy->show();
    }
    TFirmy* firmy = nullptr;
};
}

TEST_F(Companies, SearchIsAPrefixMatchCaseBlindForNames)
{
    firmy->Nazwa_E->setText(QStringLiteral("abc"));
    firmy->Szukaj_btnClick();
    EXPECT_EQ(keys(*firmy->IBQuery1), (QStringList{"2", "3"}));
    // The name box is cleared first, or its filter would still narrow the code search.
    firmy->Nazwa_E->clear();
    firmy->Kod_E->setText(QStringLiteral("90"));
    firmy->Szukaj_btnClick();
    EXPECT_EQ(keys(*firmy->IBQuery1), (QStringList{"2", "4"}));
}

// One domestic and one export invoice, both issued by company 2, make the count of 2 in the
// refusal.
TEST_F(Companies, ACompanyThatInvoicesNameIsNotDeleted)
{
    t.exec(QStringLiteral("INSERT INTO \"Faktury\" (\"ID_F\",\"Wystawil\") VALUES ('1','2')"));
    t.exec(QStringLiteral("INSERT INTO \"FakturyEksp\" (\"ID_FE\",\"ID_P\",\"Roz\",\"Wystawil\") VALUES ('1','1','0','2')"));
    firmy->IBQuery1->setCurrentRow(1);
    firmy->Usu1Click();
    EXPECT_EQ(messages.texts(QStringLiteral("info")), QStringList{QStringLiteral("Firmy „Abcd” nie można usunąć: jest wystawcą 2 faktur.")});
    // Four rows: company 1 and the three added, so nothing was deleted.
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Firmy\"")), 4);
    firmy->IBQuery1->setCurrentRow(3);
    firmy->Usu1Click();  // asked and confirmed
    EXPECT_EQ(keys(*firmy->IBQuery1), (QStringList{"1", "2", "3"}));
}

// Two adds give keys 5 and 6; row 4 is key 5, and Koniec hands it back.
TEST_F(Companies, AddingTwiceGivesConsecutiveKeysAndTheChooserReturnsTheCurrentRow)
{
    firmy->Nazwa_E->setText(QStringLiteral("Nowa"));
    firmy->Dodaj_btnClick();
    firmy->Dodaj_btnClick();
    EXPECT_EQ(keys(*firmy->IBQuery1), (QStringList{"1", "2", "3", "4", "5", "6"}));
    firmy->IBQuery1->setCurrentRow(4);
    firmy->BitBtn3Click();
    EXPECT_EQ(firmy->SelectedCompanyId, 5);
}

TEST_F(AppFixture, CitiesAreInPolishAlphabeticalOrder)
{
    TForm13& city = *windows->Form13;
    city.show();
    QStringList names;
    for (int r = 0; r < city.IBQuery1->recordCount(); ++r) names << city.IBQuery1->value(r, 0).asString();
    city.reject();
    // After the last "L..." come the "Ł..." names, "ó" is a letter of its own after "o", and a
    // shorter word comes first only where the letters agree.
    const int lastL = int(std::find_if(names.rbegin(), names.rend(), [](const QString& n) { return n.startsWith(QLatin1Char('L')); }).base()
                          - names.begin()) - 1;
    // Stops here, since with no "L" names lastL + 1 would point at the first city.
    ASSERT_GE(lastL, 0);
    EXPECT_TRUE(names.value(lastL + 1).startsWith(QStringLiteral("Ł"))) << names.value(lastL + 1).toStdString();
    const QStringList expected = {QStringLiteral("Lublin"), QStringLiteral("Lututów"), QStringLiteral("Łabiszyn"), QStringLiteral("Łomża"),
                                  QStringLiteral("Łódź"), QStringLiteral("Sopot"), QStringLiteral("Śrem"), QStringLiteral("Zwierzyniec"),
                                  QStringLiteral("Zwierzyń"), QStringLiteral("Zwoleń")};
    QList<int> positions;
    for (const QString& n : expected) positions << int(names.indexOf(n));
    EXPECT_FALSE(positions.contains(-1));
    // On failure the message shows three names from where the first expected city stands.
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end())) << names.mid(positions.value(0), 3).join(QLatin1Char(' ')).toStdString();
    // Searching by the beginning still ignores case, Polish letters included.
    city.show();
    city.MiastoEdit->setText(QStringLiteral("łó"));
    city.BitBtn1Click();
    // An empty result is compared as an empty string instead of reading row 0 of an empty list.
    EXPECT_EQ(city.IBQuery1->recordCount() > 0 ? city.IBQuery1->value(0, 0).asString() : QString(), QStringLiteral("Łódź"));
    city.reject();
}

TEST_F(AppFixture, CitiesAreFoundByTheBeginningOfTheirName)
{
    TForm13& city = *windows->Form13;
    city.show();
    // Unfiltered, the window lists every row of JST.
    EXPECT_EQ(city.IBQuery1->recordCount(), count(QStringLiteral("Select count(*) from \"JST\"")));
    const QString first = city.IBQuery1->value(0, 0).asString();
    city.reject();  // closing at once returns the first city
    EXPECT_EQ(city.SelectedCityName, first);

    city.show();
    city.MiastoEdit->setText(QStringLiteral("war"));
    city.BitBtn1Click();
    QStringList names;
    for (int r = 0; r < city.IBQuery1->recordCount(); ++r) names << city.IBQuery1->value(r, 0).asString();
    EXPECT_TRUE(names.contains(QStringLiteral("Warszawa")));
    // Every result must begin with "war", ignoring case, so a match in the middle of a name fails
    // here.
    for (const QString& n : names) EXPECT_TRUE(n.startsWith(QStringLiteral("war"), Qt::CaseInsensitive)) << n.toStdString();
    city.IBQuery1->setCurrentRow(names.indexOf(QStringLiteral("Warszawa")));
    city.BitBtn2Click();
    EXPECT_EQ(city.SelectedCityName, QStringLiteral("Warszawa"));

    city.show();
    EXPECT_EQ(city.MiastoEdit->text(), QStringLiteral("war"));  // the text stays from the last opening
    // Clicking into the box empties it for a new search.
    city.MiastoEditClick();
    EXPECT_TRUE(city.MiastoEdit->text().isEmpty());
    // A string with an apostrophe and no matching city; closing with the list empty must hand back
    // an empty name and raise no error.
    city.MiastoEdit->setText(QStringLiteral("Qq'x"));
    city.BitBtn1Click();
    city.reject();
    EXPECT_EQ(city.SelectedCityName, QString());
    EXPECT_TRUE(messages.errors().isEmpty()) << errorsText();
}

// Build::second() picks the program variant; in the other one neither button exists at all.
TEST_F(AppFixture, TheSecondBuildsCityWindowHasKoniecAndADisabledDodaj)
{
    TForm13& city = *windows->Form13;
    QStringList buttons;
    for (QPushButton* b : city.findChildren<QPushButton*>()) buttons << b->text();
    if (!Build::second()) {
        EXPECT_FALSE(buttons.contains(QStringLiteral("Koniec")));
        EXPECT_FALSE(buttons.contains(QStringLiteral("Dodaj")));
        return;
    }
    // Asserted, not expected, because the pointers are used below.
    ASSERT_TRUE(city.BitBtn3 && city.BitBtn4);
    EXPECT_FALSE(city.BitBtn4->isEnabled());
    city.show();
    const QString first = city.IBQuery1->value(0, 0).asString();
    // Clicked through the button itself, so its signal connection is tested too.
    city.BitBtn3->click();
    EXPECT_FALSE(city.isVisible());
    EXPECT_EQ(city.SelectedCityName, first);  // "Koniec" hands back the current city too
}
