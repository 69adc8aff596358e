// Settling a trip: hand-over, settlement of the trip with its invoices, and the settlement report.
#include "MainFixture.h"
#include "platform/report/ReportPreview.h"
#include "trips/Roz_Del.h"
#include <QAction>
#include <QLineEdit>

namespace {
class Settlement : public MainWindow {
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        QFile::copy(QStringLiteral(FRM_DIR "/3.fr3"), QStringLiteral("frm/3.fr3"));
        // An invoice of trip 1 booked under another employee, and one whose issuer is gone.
        t.exec(QStringLiteral("INSERT INTO \"Faktury\" VALUES ('10','2','1','0','1','Obcy','7','X/1','2026-03-02',NULL,NULL,0)"));
        t.exec(QStringLiteral("INSERT INTO \"Faktury\" VALUES ('11','1','1','0','55','Bez firmy','3','X/2','2026-03-02',NULL,NULL,0)"));
        form = windows->Form4;
    }
    void openFromMain(int row)
    {
        main->IBQuery1->setCurrentRow(row);
        ScriptedModal modal([&](QDialog& d) {
            if (&d == form) script(*form);
            return 0;
        });
        main->RozliczenieDelegacji1->trigger();
    }
    std::function<void(TForm4&)> script = [](TForm4&) {};
    TForm4* form = nullptr;
};
}

TEST_F(Settlement, ShowsEveryInvoiceOfTheTripWithTheSumTheBalanceCounts)
{
    script = [&](TForm4& f) {
        EXPECT_EQ(f.TripId, 1);
        EXPECT_EQ(f.Edit2->text(), QStringLiteral("D/1"));
        EXPECT_EQ(f.Edit3->text(), QStringLiteral("Kraków"));
        EXPECT_EQ(f.Edit1->text(), QStringLiteral("Jan Kowalski"));
        // The list, its sum and the balance count the same invoices: the other employee's and the
        // one whose issuer was deleted as well.
        EXPECT_EQ(f.IBQuery1->recordCount(), 4);
        EXPECT_TRUE(f.IBQuery1->locate(QStringLiteral("ID_F"), QStringLiteral("11")));
        EXPECT_EQ(f.IBQuery1->fieldByName(QStringLiteral("Nazwa")).asString(), QStringLiteral("(firma usunięta)"));
        EXPECT_EQ(f.Edit4->text(), QStringLiteral("80.25"));
        EXPECT_EQ(f.IBQuery2->fieldByName(QStringLiteral("F_2")).asFloat(), 115.25);  // the balance counts every invoice
        EXPECT_TRUE(f.Data_P->text().isEmpty());
    };
    openFromMain(0);
    script = [&](TForm4& f) { EXPECT_EQ(f.Edit4->text(), QStringLiteral("0.00")); };  // a trip without invoices
    openFromMain(1);
}

TEST_F(Settlement, RozliczSettlesTheTripAndItsInvoicesTogether)
{
    script = [&](TForm4& f) {
        f.BitBtn4Click();  // "Przekaż"
        EXPECT_EQ(f.Data_P->text(), QDate::currentDate().toString(Qt::ISODate));
        f.BitBtn2Click();  // "Rozlicz"
        EXPECT_EQ(f.Data_R->text(), QDate::currentDate().toString(Qt::ISODate));
        EXPECT_FALSE(f.isVisible());
    };
    openFromMain(0);
    EXPECT_EQ(messages.texts(QStringLiteral("info")),
              (QStringList{QStringLiteral("Delegacja przekazana do księgowosci"), QStringLiteral("Status Delegacji zmieniony na: Rozliczona")}));
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Faktury\" where \"ID_D\"=1 and \"Roz\"=1")), 4);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Faktury\" where \"ID_D\"=1 and \"Roz\"=0")), 0);
    // The main window shows the unsettled trips; the settled one moved to "Rozliczone" and left the balance.
    EXPECT_TRUE(main->RB_Nroz->isChecked());
    EXPECT_EQ(listedIds(), QStringList{"2"});
    EXPECT_EQ(main->Edit_Saldo->text(), QStringLiteral("225.00"));
    main->RB_Roz->setChecked(true);
    EXPECT_EQ(listedIds(), (QStringList{"3", "1"}));
}

TEST_F(Settlement, TheReportCarriesTheTripTheInvoicesAndTheBalanceAsTheScreenShowsThem)
{
    QString html;
    script = [&](TForm4& f) {
        ScriptedModal preview([&](QDialog& d) {
            if (auto* p = qobject_cast<ReportPreview*>(&d)) html = p->html();
            return 0;
        });
        f.BitBtn4Click();  // "Przekaż", then print at once: the hand-over date is on the page
        f.BitBtn3Click();
    };
    openFromMain(0);
    EXPECT_TRUE(html.contains(QStringLiteral("<b>D/1</b>")));
    EXPECT_TRUE(html.contains(QStringLiteral("Hotel Polonia")));
    EXPECT_TRUE(html.contains(QStringLiteral(">80.25</td>")));   // the listed invoices, as on screen
    EXPECT_FALSE(html.contains(QStringLiteral(">70.25</td>")));
    EXPECT_TRUE(html.contains(QDate::currentDate().toString(Qt::ISODate)));
    EXPECT_TRUE(html.contains(QStringLiteral(">115.25</td>")));  // the balance
    EXPECT_TRUE(html.contains(QStringLiteral("Słownie: sto piętnaście złotych 25/100"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("2026-03-04 (1 dzień)"))) << html.toStdString();  // not "(1 dni)"
}

TEST_F(Settlement, AGuardedTripCommandOnAnEmptySettledListSaysBrakDelegacji)
{
    main->hide();
    open(3, QStringLiteral("Nowy"));
    ScriptedModal modal;
    main->RozliczenieDelegacji1->trigger();
    EXPECT_TRUE(modal.shown.isEmpty());
    EXPECT_EQ(messages.texts(QStringLiteral("info")), QStringList{QStringLiteral("Brak Delegacji")});
    messages.boxes.clear();
}
