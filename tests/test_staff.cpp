// The employee screens: adding and deleting employees, and changing the one the main window works for.
#include "AppFixture.h"
#include "core/Main.h"
#include "platform/db/DataSet.h"
#include "staff/Nowy.h"
#include "staff/Zmiana_Pr.h"
#include <QLabel>
#include <QLineEdit>

namespace {
class Staff : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        t.addEmployee(1, QStringLiteral("Jan"), QStringLiteral("Kowalski"), QStringLiteral("Handlowiec"));
        t.addEmployee(2, QStringLiteral("Anna"), QStringLiteral("Nowak"), QStringLiteral("Serwis"));
    }
    // Counts rows in "Pracownicy" directly, so the checks see what was stored rather than what a
    // form lists.
    int employees() { return count(QStringLiteral("Select count(*) from \"Pracownicy\"")); }
};
}

TEST_F(Staff, AddingStoresTheBoxesUnderTheNextKeyAndClearsThem)
{
    TForm10& form = *windows->Form10;
    form.EmployeeId = 1;
    form.show();
    form.Edit1->setText(QStringLiteral("Zoë"));
    form.Edit2->setText(QStringLiteral("O'Connor-Łęcka"));
    // "Zoë" and "O'Connor-Łęcka" are stored under ID_P 3, the next key after the seeded 1 and 2;
    // the apostrophe and Polish letters must come back unchanged.
    form.BitBtn2Click();
    EXPECT_EQ(messages.texts(QStringLiteral("info")), QStringList{QStringLiteral("Użytkownik Dodany")});
    EXPECT_TRUE(form.Edit1->text().isEmpty());
    EXPECT_EQ(form.IBQuery1->recordCount(), 3);
    EXPECT_EQ(t.scalar(QStringLiteral("Select \"Nazwisko\" from \"Pracownicy\" where \"ID_P\"=3")).toString(),
              QStringLiteral("O'Connor-Łęcka"));
    // The boxes were cleared by the first add, yet a second row is still stored: 2 seeded, then 3,
    // then 4.
    form.BitBtn2Click();  // empty boxes are allowed
    EXPECT_EQ(employees(), 4);
}

TEST_F(Staff, TheCurrentEmployeeIsKeptOthersGoAfterAYes)
{
    TForm10& form = *windows->Form10;
    form.EmployeeId = 1;
    form.show();
    // EmployeeId 1 marks the current employee, and the first row holds employee 1, so the delete
    // is refused.
    form.BitBtn1Click();  // the first row is the current employee
    EXPECT_EQ(messages.texts(QStringLiteral("info")),
              QStringList{QStringLiteral("Nie można usunąć aktualnie zalogowanego użytkownika")});
    form.IBQuery1->setCurrentRow(1);
    // Cleared so the later "info" list holds only the deletion message.
    messages.boxes.clear();
    // Answers are used in order: the first "no" keeps the count at 2, and the second "yes"
    // deletes, leaving 1.
    messages.answers = {false, true};
    form.BitBtn1Click();
    EXPECT_EQ(employees(), 2);
    form.BitBtn1Click();
    EXPECT_EQ(messages.texts(QStringLiteral("ask")),
              (QStringList{QStringLiteral("Czy napewno chcesz usunąć tego użutkownika?"),
                           QStringLiteral("Czy napewno chcesz usunąć tego użutkownika?")}));
    EXPECT_EQ(messages.texts(QStringLiteral("info")), QStringList{QStringLiteral("Użytkownik został usunięty")});
    EXPECT_EQ(employees(), 1);
}

TEST_F(Staff, ChangingTheEmployeeFromTheMainWindow)
{
    TForm1& main = *windows->Form1;
    main.CurrentEmployeeId = 1;
    main.CurrentEmployeeName = QStringLiteral("Jan Kowalski");
    main.show();
    // Added after the main window is shown, so the change window must read the list when it opens,
    // giving 3 rows.
    t.addEmployee(3, QStringLiteral("Ewa"), QStringLiteral("Zając"), QStringLiteral("Kierowca"));  // added meanwhile
    ScriptedModal modal([&](QDialog&) {
        TForm8& form = *windows->Form8;
        EXPECT_EQ(form.IBQuery1->recordCount(), 3);
        EXPECT_EQ(form.IBQuery1->currentRow(), 0);  // on the current employee
        form.IBQuery1->setCurrentRow(2);
        form.BitBtn2Click();
        return 0;
    });
    main.ZmiePracownika1Click();
    EXPECT_EQ(main.CurrentEmployeeId, 3);
    // The stored name has "\r" between the first and last name, while the label shows a line
    // break.
    EXPECT_EQ(main.CurrentEmployeeName, QStringLiteral("Ewa\rZając"));
    EXPECT_EQ(main.Label2->text(), QStringLiteral("Ewa\nZając"));

    // Rejecting the dialog leaves employee 3 current and raises no error box.
    ScriptedModal closeBox([&](QDialog& d) {  // closed without "Wybierz": the employee stays
        d.reject();
        return 0;
    });
    main.ZmiePracownika1Click();
    EXPECT_EQ(main.CurrentEmployeeId, 3);
    EXPECT_TRUE(messages.errors().isEmpty()) << errorsText();
}
