/*
 * Keeps the company's car list: five boxes hold the typed car, a grid shows the list read by
 * Cars::openList, and buttons and a popup menu add, modify, delete or switch the status of a car.
 * Editing takes two steps. "Edytuj" copies the current row into the boxes, keeps its key in
 * EditedCarId and reads the car into editedCar_. Only after that does "Modyfikuj" write the boxes
 * back to that car. Each write runs inside db.action, and Pokaz then reads the list again.
 */
#include "vehicles/Nowy_Sam.h"
#include "platform/Error.h"
#include "platform/Text.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "vehicles/Cars.h"
#include "platform/db/Usage.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guard.h"
#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TForm11::TForm11(Database& db, QWidget* parent) : Form(QStringLiteral("Nowy Samochód"), parent), db(db)
{
    IBQuery1 = new DataSet(db, this);
    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    Edit3 = new QLineEdit(this);
    Edit4 = new QLineEdit(this);
    Edit5 = new QLineEdit(this);
    auto* boxes = new QGridLayout;
    // Labels go in grid row 0 and their boxes in row 1, one column per field. setBuddy lets each
    // label's & shortcut move the focus to its box.
    const QList<QPair<QString, QLineEdit*>> fields = {{QStringLiteral("&Producent"), Edit1},
                                                      {QStringLiteral("&Marka"), Edit2},
                                                      {QStringLiteral("Po&jemność"), Edit3},
                                                      {QStringLiteral("R&ocznik"), Edit4},
                                                      {QStringLiteral("&Rejestracja"), Edit5}};
    for (int i = 0; i < fields.size(); ++i) {
        auto* label = new QLabel(fields[i].first, this);
        label->setBuddy(fields[i].second);
        boxes->addWidget(label, 0, i);
        boxes->addWidget(fields[i].second, 1, i);
    }
    DBGrid1 = new DataGrid(*IBQuery1, this);
    DBGrid1->setColumns({{QStringLiteral("ID_S"), QString(), true, 45},
                         {QStringLiteral("Producent"), QString(), true, 110},
                         {QStringLiteral("Marka"), QString(), true, 110},
                         {QStringLiteral("Pojemnosc"), QString(), true, 80},
                         {QStringLiteral("Rok"), QString(), true, 55},
                         {QStringLiteral("Nr_rej"), QString(), true, 95},
                         {QStringLiteral("Status"), QString(), true, 90}});
    PopupMenu1 = new QMenu(this);
    Edytuj1 = PopupMenu1->addAction(QStringLiteral("Edytuj"));
    Nie1 = PopupMenu1->addAction(QStringLiteral("Dezaktywuj/Aktywuj"));
    BitBtn2 = new QPushButton(QStringLiteral("Dodaj"), this);
    BitBtn1 = new QPushButton(QStringLiteral("Usuń"), this);
    BitBtn4 = new QPushButton(QStringLiteral("Modyfikuj"), this);
    // Stays disabled until Edytuj has loaded a car, because before that there is no car to modify.
    BitBtn4->setEnabled(false);
    BitBtn3 = new QPushButton(QStringLiteral("Koniec"), this);
    // With autoDefault off, no button becomes the default when it takes focus, so Enter does not
    // press it.
    for (QPushButton* b : {BitBtn2, BitBtn1, BitBtn4, BitBtn3}) b->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {BitBtn2, BitBtn4, BitBtn1}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(BitBtn3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(680, 420);

    connect(Edytuj1, &QAction::triggered, this, guarded([this] { Edytuj1Click(); }));
    connect(Nie1, &QAction::triggered, this, guarded([this] { Nie1Click(); }));
    DBGrid1->setPopupMenu(PopupMenu1);
    connect(BitBtn2, &QPushButton::clicked, this, guarded([this] { BitBtn2Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, guarded([this] { BitBtn1Click(); }));
    connect(BitBtn4, &QPushButton::clicked, this, guarded([this] { BitBtn4Click(); }));
    // Koniec is the only button connected without guarded(). It just calls reject().
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
}

void TForm11::Pokaz()
{
    // The row is restored by position, not by car: if the rows shift, the same index may now hold
    // a different car.
    const int row = IBQuery1->currentRow();
    Cars::openList(*IBQuery1);
    IBQuery1->setCurrentRow(row);
}

void TForm11::FormShow()
{
    // Forgets a car chosen with Edytuj during an earlier showing, so Modyfikuj cannot write boxes
    // left over from then.
    EditedCarId = 0;
    BitBtn4->setEnabled(false);
    Pokaz();
}

qint64 TForm11::selectedKey() const
{
    // 0 means nothing is selected, either because the list is empty or because there is no current
    // row. Callers stop when they get it.
    return IBQuery1->recordCount() > 0 && IBQuery1->currentRow() >= 0 ? IBQuery1->fieldByName(QStringLiteral("ID_S")).asInteger() : 0;
}

void TForm11::clearBoxes()
{
    // The registration stays: the next car is often entered right after.
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4}) e->clear();
}

Cars::Car TForm11::typedCar() const
{
    // The text is taken exactly as typed, without trimming. Only the registration is checked, in
    // requireRegistration.
    return {Edit1->text(), Edit2->text(), Edit3->text(), Edit4->text(), Edit5->text()};
}

void TForm11::requireRegistration() const
{
    // Trips name their car by its registration: a car without one could never be told apart.
    if (Edit5->text().trimmed().isEmpty()) {
        // Focus moves to the box before the throw, so the user lands on the field to fill. A
        // registration of only spaces counts as empty.
        Edit5->setFocus();
        throw AppError(QStringLiteral("Rejestracja: wpisz numer rejestracyjny samochodu."));
    }
}

void TForm11::BitBtn2Click()
{
    // Checked before db.action, so a car without a registration is never written.
    requireRegistration();
    db.action([&] { Cars::add(db, typedCar()); });
    Messages::info(QStringLiteral("Samochod Dodany"));
    clearBoxes();
    Pokaz();
    // Replaces the position Pokaz restored and selects the last row.
    IBQuery1->setCurrentRow(IBQuery1->recordCount() - 1);
}

void TForm11::Edytuj1Click()
{
    const qint64 key = selectedKey();
    if (key == 0) return;
    // BitBtn4Click writes to this key even if the cursor moves to another row in the meantime.
    EditedCarId = key;
    // The snapshot is read from the Samochody table by key, each column paired with its label. The
    // boxes below are filled from the grid's current row.
    editedCar_.read(db, QStringLiteral("Samochody"), QStringLiteral("ID_S"), key,
                    {{QStringLiteral("Producent"), QStringLiteral("Producent")}, {QStringLiteral("Marka"), QStringLiteral("Marka")},
                     {QStringLiteral("Pojemnosc"), QStringLiteral("Pojemność")}, {QStringLiteral("Rok"), QStringLiteral("Rok")},
                     {QStringLiteral("Nr_rej"), QStringLiteral("Rejestracja")}});
    Edit1->setText(IBQuery1->fieldByName(QStringLiteral("Producent")).asString());
    Edit2->setText(IBQuery1->fieldByName(QStringLiteral("Marka")).asString());
    Edit3->setText(IBQuery1->fieldByName(QStringLiteral("Pojemnosc")).asString());
    Edit4->setText(IBQuery1->fieldByName(QStringLiteral("Rok")).asString());
    Edit5->setText(IBQuery1->fieldByName(QStringLiteral("Nr_rej")).asString());
    BitBtn4->setEnabled(true);
}

void TForm11::BitBtn4Click()
{
    // The boxes hold the car chosen with "Edytuj": that car is written, wherever the list moved since.
    if (EditedCarId == 0) {
        Messages::info(QStringLiteral("Wybierz samochód do zmiany (menu podręczne listy, „Edytuj”)."));
        return;
    }
    requireRegistration();
    // Taken as text before EditedCarId is reset below, so that locate can find the car after the
    // reload.
    const QString key = QString::number(EditedCarId);
    // Trips name their car by its registration: a new registration is carried to them in the same
    // action, so they stay with their car (list, balance, in-use check).
    const Cars::Saved saved = db.action([&] { return Cars::save(db, editedCar_, typedCar()); });
    // written is the number of car rows updated; 0 means the save changed nothing.
    const int written = saved.cars, tripsMoved = saved.tripsMoved;
    if (written == 0 && editedCar_.exists(db)) editedCar_.refuse(db);  // changed at another workstation: the boxes stay as typed
    // When nothing was written, the boxes keep the typed values and the edit state is dropped, so
    // the next Modyfikuj needs a fresh Edytuj.
    if (written == 0) {
        Messages::info(QStringLiteral("Zmienianego samochodu nie ma już w bazie: dane pozostały w polach, można go dodać ponownie."));
        Pokaz();
        BitBtn4->setEnabled(false);
        EditedCarId = 0;
        return;
    }
    Messages::info(tripsMoved > 0 ? QStringLiteral("Wpis zaktualizowany. Nowy numer rejestracyjny przeniesiono do delegacji tego samochodu: %1.")
                                        .arg(tripsMoved)
                                  : QStringLiteral("Wpis zaktualizowany"));
    clearBoxes();
    Pokaz();
    // Moves the cursor back to the edited car by its key, since its position in the list may have
    // changed.
    IBQuery1->locate(QStringLiteral("ID_S"), key);
    BitBtn4->setEnabled(false);
    EditedCarId = 0;
}

QString TForm11::usedBy(qint64 key)
{
    // An empty text from Cars::uses means nothing refers to the car.
    const QString uses = Cars::uses(db, key);
    if (uses.isEmpty()) return QString();
    // The registration comes from the grid's current row. That is the row the caller took the key
    // from through selectedKey.
    return QStringLiteral("Samochodu „%1” nie można usunąć: ma jeszcze %2. Samochód, którego już się nie używa, można oznaczyć jako "
                          "nieaktywny.")
        .arg(Text::unpadded(IBQuery1->fieldByName(QStringLiteral("Nr_rej")).asString()), uses);
}

void TForm11::BitBtn1Click()
{
    const qint64 key = selectedKey();
    if (key == 0) {
        Messages::info(QStringLiteral("Lista jest pusta: nie ma czego usunąć."));
        return;
    }
    // The checks run in order: empty list, then uses, then confirmation, and only then the delete.
    // The user is never asked about a car that is still in use.
    const QString used = usedBy(key);
    if (!used.isEmpty()) {
        Messages::info(used);
        return;
    }
    if (!Messages::ask(QStringLiteral("Czy napewno chcesz usunąć ten rekord?"), QStringLiteral("Potwierdzenie"))) return;
    const int deleted = db.action([&] { return Cars::remove(db, key); });
    // deleted picks the message: 0 means the car had already been removed in the meantime.
    Messages::changed(deleted, QStringLiteral("Samochód został usunięty"),
                      QStringLiteral("Tego samochodu już nie ma w bazie (usunięto go w międzyczasie)."));
    Pokaz();
}

void TForm11::Nie1Click()
{
    const qint64 key = selectedKey();
    if (key == 0) return;
    // The status is read from the database, not from the grid. Any value other than "aktywny" is
    // switched to "aktywny".
    const QString status = Cars::status(db, key) == QLatin1String("aktywny") ? QStringLiteral("nieaktywny")
                                                                                      : QStringLiteral("aktywny");
    // The value written is the one worked out before this question.
    if (!Messages::ask(QStringLiteral("Czy zmienic status samochodu?"), QStringLiteral("Potwierdzenie"))) return;
    db.action([&] { Cars::setStatus(db, key, status); });
    Pokaz();
}
