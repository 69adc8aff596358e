// Operating-cost invoices: entry with items, the totals they feed, search, settlement and deletion.
#include <QFile>
#include <QTemporaryDir>
#include "AppFixture.h"
#include "core/Main.h"
#include "dictionaries/Slow_Firm.h"
#include "platform/db/DataSet.h"
#include "vehicles/FE_Pozycje.h"
#include "vehicles/FakturyE.h"
#include "vehicles/Znajdz_Fv_Eksp.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QLabel>

namespace {
// Fixture for the operating-cost invoice tests. SetUp seeds employee 1, company ID_F 2 and one
// car, plus employee 2's invoice X/1 for 50.00 with no advance. It then opens the entry window for
// employee 1, so every test starts there with IBQuery1 listing employee 1's invoices.
class Operating : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        t.addEmployee(1, QStringLiteral("Jan"), QStringLiteral("Kowalski"), QStringLiteral("Handlowiec"));
        t.exec(QStringLiteral("INSERT INTO \"Firmy\" (\"ID_F\",\"Nazwa\") VALUES ('2','Warsztat')"));
        t.addCar(1, QStringLiteral("Skoda"), QStringLiteral("Octavia"), QStringLiteral("1968"), QStringLiteral("2021"), QStringLiteral("WA 1"));
        // Another employee's unsettled cash invoice.
        t.exec(QStringLiteral("INSERT INTO \"FakturyEksp\" (\"ID_FE\",\"ID_P\",\"Nr_Fv\",\"Roz\",\"Platnosc\",\"Wystawil\",\"Kwota\",\"Zaliczka\",\"ID_S\") "
                              "VALUES ('1','2','X/1','0','0','2','50.00','0','0')"));
        // EmployeeId and EmployeeName are assigned before show(), so the window is already tied to
        // employee 1 when it first appears; the later checks count only that employee's rows in
        // IBQuery1.
        entry = windows->FakturyE_Form;
        entry->EmployeeId = 1;
        entry->EmployeeName = QStringLiteral("Jan Kowalski");
        entry->show();
    }
    // Takes the seller, car flag and CompanyId from whatever the window already holds. Payment
    // index 0 is cash and index 1 is the other choice, which the test later finds stored as
    // Platnosc=1.
    void addInvoice(const QString& number, bool cash, const QString& advance)
    {
        entry->Edit1->setText(number);
        entry->PlatnoscCB->setCurrentIndex(cash ? 0 : 1);
        entry->ZaliczkaE->setText(advance);
        entry->Dodaj_btnClick();
    }
    TFakturyE_Form* entry = nullptr;
};
}

TEST_F(Operating, AnInvoiceIsEnteredThenItsItemsMakeItsAmount)
{
    EXPECT_FALSE(entry->ZaliczkaE->isVisible());  // "Przelew" at start: no advance
    addInvoice(QStringLiteral("S/1"), true, QStringLiteral("20"));
    // Choosing cash (index 0) is what makes the advance box appear.
    EXPECT_TRUE(entry->ZaliczkaE->isVisible());
    ASSERT_EQ(entry->IBQuery1->recordCount(), 1);
    EXPECT_EQ(entry->IBQuery1->fieldByName(QStringLiteral("Samochod")).asString(), QStringLiteral("WA 1"));
    // A new invoice has no amount of its own; Kwota stays empty until items are added.
    EXPECT_EQ(entry->IBQuery1->fieldByName(QStringLiteral("Kwota")).asString(), QString());  // no items yet

    addInvoice(QStringLiteral("S/1"), true, QStringLiteral("20"));  // same number and seller
    EXPECT_EQ(messages.texts(QStringLiteral("info")), QStringList{QStringLiteral("Taki numer faktury już istnieje! Popraw")});
    // Unchecking the car and moving to company 2 gives a different seller, so the same number S/1
    // is accepted. With the car unchecked the row is stored with ID_S 0.
    entry->CBSamochod->setChecked(false);
    entry->CompanyId = 2;
    addInvoice(QStringLiteral("S/1"), false, QStringLiteral("0"));  // another seller: accepted, not a car cost
    ASSERT_EQ(entry->IBQuery1->recordCount(), 2);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"FakturyEksp\" where \"Nr_Fv\"='S/1' and \"ID_S\"=0 and \"Platnosc\"=1")), 1);

    // Row 0 is the first S/1 (ID_FE 2, since the seeded X/1 took ID 1); the items entered below
    // are summed into that invoice.
    entry->IBQuery1->setCurrentRow(0);
    // The callback acts as the user inside the items dialog that DodajPozycj1Click opens modally.
    // Returning 0 closes the dialog, and control comes back to the checks after the call.
    ScriptedModal modal([&](QDialog&) {
        TFE_Pozycje_Form& items = *windows->FE_Pozycje_Form;
        EXPECT_FALSE(items.Dodaj_btn->isHidden());
        EXPECT_EQ(items.Edit1->text(), QStringLiteral("S/1"));
        items.PozycjaE->setText(QStringLiteral("Wymiana oleju"));
        items.KwotaE->setText(QStringLiteral("100"));
        items.Dodaj_btnClick();
        items.PozycjaE->setText(QStringLiteral("Filtr"));
        items.KwotaE->setText(QStringLiteral("7.5"));
        items.Dodaj_btnClick();
        items.KwotaE->setText(QStringLiteral("1.5.0"));
        // Pressing the real button lets the window's own handling report the refusal; its text is
        // checked in messages.errors() once the dialog is closed, and no item is stored.
        items.Dodaj_btn->click();  // refused: not a number
        items.PozycjaE->setText(QStringLiteral("Wym"));
        // Typing a prefix and the key press completes the name from an item already entered on
        // this invoice.
        items.PozycjaEKeyPress();
        EXPECT_EQ(items.PozycjaE->text(), QStringLiteral("Wymiana oleju"));
        return 0;
    });
    entry->DodajPozycj1Click();
    EXPECT_EQ(messages.errors(), QStringList{QStringLiteral("Kwota: „1.5.0” nie jest poprawną liczbą.")});
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"FakturyEkspPoz\" where \"Kwota\"='7.50'")), 1);
    // 100 + 7.50 = 107.50; the refused "1.5.0" adds nothing.
    EXPECT_EQ(t.scalar(QStringLiteral("Select \"Kwota\" from \"FakturyEksp\" where \"ID_FE\"=2")).toString(), QStringLiteral("107.50"));
    // 107.50 from invoice 2 plus employee 2's X/1 at 50.00 gives 157.50; invoice 3 has no items
    // and adds nothing.
    EXPECT_EQ(entry->Razem_Edit->text(), QStringLiteral("157.50"));  // every employee's unsettled invoices
    messages.boxes.clear();

    // The main balance takes the unsettled cash invoices less their advances, for every employee.
    TForm1& main = *windows->Form1;
    main.CurrentEmployeeId = 1;
    main.show();
    // Checking this box brings the operating-cost invoices into the balance. The non-cash S/1 is
    // not counted.
    main.CBEkspolatacja->setChecked(true);
    EXPECT_EQ(main.Edit_Saldo->text(), QStringLiteral("137.50"));  // 107.50 - 20 + 50
}

TEST_F(Operating, SearchSettlesAndDeletesTheEmployeesInvoices)
{
    // Creates A/1 (ID_FE 2) and A/2 (ID_FE 3) for employee 1; the item inserted next, 300.00,
    // belongs to A/2.
    addInvoice(QStringLiteral("A/1"), true, QStringLiteral("0"));
    addInvoice(QStringLiteral("A/2"), true, QStringLiteral("0"));
    t.exec(QStringLiteral("INSERT INTO \"FakturyEkspPoz\" VALUES ('1','3','Opona','300.00')"));
    // The entry window is closed so the search window works alone; it is shown again at the end to
    // check what changed.
    entry->reject();
    TFind_FV_Eksp_Form& find = *windows->Find_FV_Eksp_Form;
    find.EmployeeId = 1;
    find.show();
    find.RozCB->setCurrentIndex(0);
    find.ZnajdzClick();
    // The seeded X/1 belongs to employee 2, so it is not listed.
    ASSERT_EQ(find.IBQuery1->recordCount(), 2);  // only the employee's

    find.IBQuery1->setCurrentRow(0);
    find.Rozlicz_btnClick();
    EXPECT_EQ(messages.texts(QStringLiteral("info")), QStringList{QStringLiteral("Status Faktury zmieniony na: Rozliczona")});
    EXPECT_EQ(find.IBQuery1->recordCount(), 2);  // the whole list, with the settled one marked
    EXPECT_EQ(find.IBQuery1->displayText(0, find.IBQuery1->fieldIndex(QStringLiteral("Roz2"))), QStringLiteral("Rozliczona"));
    // Number "2" together with the third status choice narrows the list to one invoice: the one
    // with the 300.00 item, as the dialog below shows.
    find.Edit1->setText(QStringLiteral("2"));
    find.RozCB->setCurrentIndex(2);
    find.ZnajdzClick();
    EXPECT_EQ(find.IBQuery1->recordCount(), 1);

    ScriptedModal modal([&](QDialog&) {
        // Opened from the search window, the items dialog only shows the items; there is no add
        // button.
        EXPECT_TRUE(windows->FE_Pozycje_Form->Dodaj_btn->isHidden());  // view only
        EXPECT_EQ(windows->FE_Pozycje_Form->IBQPozycje->recordCount(), 1);
        return 0;
    });
    find.Pozycje1Click();
    messages.answers = {true};
    // Confirming the delete removes the invoice together with its items. Employee 1 is left with
    // only the settled invoice, and the items table becomes empty.
    find.Usun_btnClick();
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"FakturyEksp\" where \"ID_P\"=1")), 1);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"FakturyEkspPoz\"")), 0);

    // The settled invoice left the entry screen's list and total.
    entry->show();
    EXPECT_EQ(entry->IBQuery1->recordCount(), 0);
    EXPECT_EQ(entry->Razem_Edit->text(), QStringLiteral("50.00"));
    ScriptedModal editable([&](QDialog&) {
        EXPECT_FALSE(windows->FE_Pozycje_Form->Dodaj_btn->isHidden());  // the next opening can edit again
        return 0;
    });
    // The items dialog is opened directly on an invoice, to prove the view-only state from the
    // search window was not kept.
    windows->FE_Pozycje_Form->CostInvoiceId = 1;
    ModalHost::show(*windows->FE_Pozycje_Form);
    EXPECT_TRUE(messages.errors().isEmpty()) << errorsText();
}

TEST_F(Operating, AnEInvoiceBringsItsItemsAndItsTotal)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("fa.xml")));
    file.open(QIODevice::WriteOnly);
    // The sample e-invoice carries the seller's tax number; answering yes adds that seller as a
    // new company.
    file.write(sampleEInvoice(QStringLiteral("5840252914")).toUtf8());
    file.close();
    ScriptedFiles files;
    files.answer = file.fileName();
    messages.answers = {true};  // add the seller
    entry->ZPlikuClick();
    EXPECT_TRUE(messages.errors().isEmpty()) << errorsText();
    EXPECT_EQ(entry->Edit1->text(), QStringLiteral("FA/77/04/2026"));
    EXPECT_EQ(entry->Edit2->text(), QStringLiteral("Stacja Paliw Północ Sp. z o.o."));
    entry->Dodaj_btnClick();
    const QString invoice = t.scalar(QStringLiteral("Select \"ID_FE\" from \"FakturyEksp\" where \"Nr_Fv\"='FA/77/04/2026'")).toString();
    ASSERT_FALSE(invoice.isEmpty());
    // 333.00 + 12.00 = 345.00: the invoice amount is the sum of the items taken from the file.
    EXPECT_EQ(t.scalar(QStringLiteral("Select \"Kwota\" from \"FakturyEksp\" where \"ID_FE\"=%1").arg(invoice)).toString().trimmed(),
              QStringLiteral("345.00"));
    QStringList items;
    DataSet rows(t.db());
    rows.open(QStringLiteral("Select \"Nazwa\", \"Kwota\" from \"FakturyEkspPoz\" where \"ID_FE\"=%1 order by \"ID_Poz\"").arg(invoice));
    for (int r = 0; r < rows.recordCount(); ++r) items << rows.displayText(r, 0) + QLatin1Char('=') + rows.displayText(r, 1);
    EXPECT_EQ(items, (QStringList{QStringLiteral("Olej napędowy ON=333.00"), QStringLiteral("Kawa=12.00")}));
    // A typed invoice afterwards has no items of its own.
    addInvoice(QStringLiteral("R/1"), true, QStringLiteral("0"));
    // Still the file's two items only: the typed invoice R/1 gets none of them.
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"FakturyEkspPoz\"")), 2);
}

// The items take the file's own line amounts (net plus the line's VAT), not net times the rate; an
// advance invoice on part of an order is one item of its amount, named after the order's goods.
TEST_F(Operating, AnEInvoicesItemsTakeTheFilesLineAmounts)
{
    struct Case { const char* file; const char* number; QStringList items; };
    const Case cases[] = {
        {"office_vat_lines_fa3.xml", "BM/2026/311",
         {QStringLiteral("Papier A4=12.38"), QStringLiteral("Długopis=4.10"), QStringLiteral("Segregator=8.87"), QStringLiteral("Zszywacz=24.59")}},
        {"advance_zal_fa3.xml", "ZAL/2026/009", {QStringLiteral("Zaliczka: Opony zimowe 205/55 R16, Wymiana opon=615.00")}},
    };
    ScriptedFiles files;
    for (const Case& c : cases) {
        // EINVOICES_DIR is a path given at build time; the scripted file dialog returns this path
        // to ZPlikuClick.
        files.answer = QStringLiteral(EINVOICES_DIR "/") + QLatin1String(c.file);
        // The yes answer is set again for each file, because each import meets a new seller.
        messages.answers = {true};  // add the seller
        entry->ZPlikuClick();
        entry->Dodaj_btnClick();
        EXPECT_TRUE(messages.errors().isEmpty()) << errorsText();
        QStringList items;
        DataSet rows(t.db());
        rows.open(QStringLiteral("Select p.\"Nazwa\", p.\"Kwota\" from \"FakturyEkspPoz\" p join \"FakturyEksp\" f on f.\"ID_FE\"=p.\"ID_FE\" "
                                 "where f.\"Nr_Fv\"='%1' order by p.\"ID_Poz\"").arg(QLatin1String(c.number)));
        for (int r = 0; r < rows.recordCount(); ++r) items << rows.displayText(r, 0) + QLatin1Char('=') + rows.displayText(r, 1);
        EXPECT_EQ(items, c.items) << c.file;
    }
}

// The search window never acts on a list read for another employee, and says so when the invoice
// it shows is gone: no success after an UPDATE or DELETE that changed nothing.
TEST_F(Operating, TheSearchListIsReadAgainForEachEmployeeAndNeverReportsFalseSuccess)
{
    entry->reject();
    TFind_FV_Eksp_Form& find = *windows->Find_FV_Eksp_Form;
    find.EmployeeId = 2;
    find.show();
    // Employee 2's list holds only X/1.
    find.ZnajdzClick();
    ASSERT_EQ(find.IBQuery1->recordCount(), 1);  // employee 2's X/1
    find.reject();
    find.EmployeeId = 1;  // "Zmień Pracownika"
    find.show();
    // Showing the window for another employee drops the old list instead of keeping employee 2's
    // row.
    EXPECT_EQ(find.IBQuery1->recordCount(), 0);
    messages.answers = {true};
    // With an empty list, settling and deleting change nothing: X/1 stays unsettled and in place.
    find.Rozlicz_btnClick();
    find.Usun_btnClick();
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"FakturyEksp\" where \"ID_FE\"=1 and \"Roz\"=0")), 1);

    // The invoice on screen was deleted at another workstation meanwhile.
    find.reject();
    find.EmployeeId = 2;
    find.show();
    find.ZnajdzClick();
    ASSERT_EQ(find.IBQuery1->recordCount(), 1);
    // The row is deleted behind the window's back, so the list still shows an invoice that is
    // gone.
    t.exec(QStringLiteral("DELETE FROM \"FakturyEksp\" where \"ID_FE\"=1"));
    messages.boxes.clear();
    messages.answers = {true};
    // The UPDATE touches no row; the window says the invoice is gone instead of announcing a
    // change.
    find.Rozlicz_btnClick();
    EXPECT_EQ(messages.texts(QStringLiteral("info")), QStringList{QStringLiteral("Tej faktury nie ma już wśród faktur pracownika; nic nie zmieniono.")});
    find.ZnajdzClick();
    // Searching again confirms the invoice is gone and the list is empty.
    EXPECT_EQ(find.IBQuery1->recordCount(), 0);
    EXPECT_TRUE(messages.errors().isEmpty()) << errorsText();
}
