// The rates screen: the table edited in place through the navigator, and the rates the trip screens read.
#include "AppFixture.h"
#include "platform/db/TableDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DbNavigator.h"
#include "staff/Stawki.h"
#include "trips/Nowa_DEL.h"
#include <QApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>

namespace {
// Each test starts with the fixture's data and the rates form shown; the helpers reach the grid
// only through its model, so they exercise the same path as the view.
class Rates : public AppFixture {
protected:
    void SetUp() override
    {
        // The base setup runs first because it provides the windows the form is read from.
        AppFixture::SetUp();
        form = windows->Stawki_Form;
        form->show();
    }
    // Types into a cell as the user does.
    void type(int row, int column, const QString& text)
    {
        QAbstractItemModel* m = form->DBGrid1->model();
        // Qt::EditRole through setData is what an item editor commits, so the data set handles the
        // text exactly as a typed cell, including text it later rejects.
        m->setData(m->index(row, column), text, Qt::EditRole);
    }
    // data() without a role gives the display text, so amounts come back formatted, e.g. 45 as
    // "45.00".
    QString cell(int row, int column) { return form->DBGrid1->model()->index(row, column).data().toString(); }
    TStawki_Form* form = nullptr;
};
}

// The grid starts read-only; each BitBtn1 click appends a row with the next key and enables
// editing, and the new row becomes current.
TEST_F(Rates, ShowingLocksTheGridAndPlusAddsEmptyRatesWithConsecutiveKeys)
{
    EXPECT_FALSE(form->DBGrid1->isEnabled());
    EXPECT_EQ(form->IBTable1->recordCount(), 6);  // the per diem's two and the four rates a kilometre
    // The delete bypasses the form, so the navigator's Refresh is needed before the data set sees
    // zero rows and the keys restart at 1.
    t.exec(QStringLiteral("DELETE FROM \"Stawki\""));
    form->DBNavigator1->click(DbNavigator::Refresh);
    form->BitBtn1Click();
    form->BitBtn1Click();
    EXPECT_TRUE(form->DBGrid1->isEnabled());
    ASSERT_EQ(form->IBTable1->recordCount(), 2);
    EXPECT_EQ(form->IBTable1->value(0, 0).asString(), QStringLiteral("1"));
    EXPECT_EQ(form->IBTable1->value(1, 0).asString(), QStringLiteral("2"));
    EXPECT_EQ(form->IBTable1->currentRow(), 1);
    // A new row shows its defaults: amount "0.00", the next two columns "0", and an empty remark.
    EXPECT_EQ((QStringList{cell(1, 1), cell(1, 2), cell(1, 3), cell(1, 4)}), (QStringList{"0.00", "0", "0", ""}));
}

TEST_F(Rates, EditPostAndCancelThroughTheNavigator)
{
    form->DBNavigator1->click(DbNavigator::Edit);
    EXPECT_TRUE(form->DBGrid1->isEnabled());
    // Row 1 is the rate with ID_ST 2, as the queries after Post check.
    type(1, 1, QStringLiteral("50"));
    type(1, 4, QStringLiteral("od 2027"));
    EXPECT_EQ(form->IBTable1->state(), TableDataSet::State::Edit);
    // Post writes the edit to the database and locks the grid again.
    form->DBNavigator1->click(DbNavigator::Post);
    EXPECT_FALSE(form->DBGrid1->isEnabled());
    EXPECT_EQ(cell(1, 1), QStringLiteral("50.00"));
    EXPECT_EQ(t.scalar(QStringLiteral("Select \"Wartosc\" from \"Stawki\" where \"ID_ST\"=2")).toDouble(), 50.0);
    // The remark is trimmed so padding in the stored text does not affect the comparison.
    EXPECT_EQ(t.scalar(QStringLiteral("Select \"Uwagi\" from \"Stawki\" where \"ID_ST\"=2")).toString().trimmed(), QStringLiteral("od 2027"));

    form->DBNavigator1->click(DbNavigator::Edit);
    type(0, 1, QStringLiteral("99"));
    // Cancel drops the typed 99: both the cell and the stored value keep 45.
    form->DBNavigator1->click(DbNavigator::Cancel);
    EXPECT_EQ(cell(0, 1), QStringLiteral("45.00"));
    EXPECT_EQ(t.scalar(QStringLiteral("Select \"Wartosc\" from \"Stawki\" where \"ID_ST\"=1")).toDouble(), 45.0);
    EXPECT_TRUE(messages.errors().isEmpty()) << errorsText();
}

TEST_F(Rates, ARejectedValueShowsTheErrorAndKeepsTheRowForCorrecting)
{
    form->DBNavigator1->click(DbNavigator::Edit);
    type(0, 1, QStringLiteral("abc"));
    form->DBNavigator1->click(DbNavigator::Post);
    // The expected message uses the column's caption as the model reports it, so the check holds
    // whatever that caption says.
    const QString title = form->DBGrid1->model()->headerData(1, Qt::Horizontal).toString();
    EXPECT_EQ(messages.errors(), QStringList{title + QStringLiteral(": „abc” nie jest poprawną liczbą.")});
    EXPECT_EQ(form->IBTable1->state(), TableDataSet::State::Edit);
    EXPECT_EQ(cell(0, 1), QStringLiteral("abc"));
    // A decimal comma is accepted where "abc" was refused.
    type(0, 1, QStringLiteral("47,5"));  // the comma as Poles type it
    // Moving to another row posts the edited one.
    form->IBTable1->setCurrentRow(1);
    // 47,5 is stored as 47.5 and shown with two decimals as "47.50".
    EXPECT_EQ(t.scalar(QStringLiteral("Select \"Wartosc\" from \"Stawki\" where \"ID_ST\"=1")).toDouble(), 47.5);
    EXPECT_EQ(cell(0, 1), QStringLiteral("47.50"));
}

TEST_F(Rates, ClosingWithAnUnpostedChangeAsksToSaveIt)
{
    form->DBNavigator1->click(DbNavigator::Edit);
    type(1, 1, QStringLiteral("60"));
    // The one scripted reply says yes to the save question, so closing posts 60 before the form
    // hides.
    messages.answers = {true};
    form->BitBtn3Click();
    EXPECT_EQ(messages.texts(QStringLiteral("ask")), QStringList{QStringLiteral("Zapisać zmienioną stawkę?")});
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(t.scalar(QStringLiteral("Select \"Wartosc\" from \"Stawki\" where \"ID_ST\"=2")).toDouble(), 60.0);
}

TEST_F(Rates, ANewCurrentRateIsUsedByTheNextDateChange)
{
    // The user's procedure: add a row, fill it in, retire the old one.
    form->BitBtn1Click();
    type(2, 1, QStringLiteral("52"));
    // Column 2 marks the current rate: 1 on the new row here, and 0 on row 1 below retires the old
    // one.
    type(2, 2, QStringLiteral("1"));
    type(2, 3, QStringLiteral("2d"));
    // The new row is posted before Edit is clicked to change another row.
    form->DBNavigator1->click(DbNavigator::Post);
    form->DBNavigator1->click(DbNavigator::Edit);
    type(1, 2, QStringLiteral("0"));
    form->DBNavigator1->click(DbNavigator::Post);
    form->BitBtn3Click();

    TForm2& trip = *windows->Form2;
    trip.show();
    trip.DateTimePicker2->setDate(trip.DateTimePicker1->date().addDays(2));
    // "156" is three times the new rate of 52, so the trip screen uses the rate saved a moment
    // before.
    EXPECT_EQ(trip.Edit4->text(), QStringLiteral("156"));
    EXPECT_TRUE(messages.errors().isEmpty()) << errorsText();
}

// The rates window offers no way to delete a rate: Ctrl+Delete in its grid deletes nothing.
TEST_F(Rates, CtrlDeleteInTheRatesGridDeletesNothing)
{
    form->DBNavigator1->click(DbNavigator::Edit);
    // Edit mode with a row current is where a delete would take effect; the count stays 6 and no
    // confirmation is asked.
    form->IBTable1->setCurrentRow(1);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
    QApplication::sendEvent(form->DBGrid1, &press);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Stawki\"")), 6);
    EXPECT_TRUE(messages.texts(QStringLiteral("ask")).isEmpty());
}
