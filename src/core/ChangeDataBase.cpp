/*
 * Dialog that chooses the database path the next start reads from conf.txt. Przeglądaj copies the
 * chosen path into the visible field and into the hidden conf text, and enables Wykonaj. Wykonaj
 * writes the conf text to the file and sets DatabaseChanged to 1 before accepting, while Anuluj
 * sets it to 0. choose() clears the flag, shows the dialog and returns whether the file was
 * written.
 */
#include "core/ChangeDataBase.h"
#include "platform/Files.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TChangeDB::TChangeDB(QWidget* parent) : Form(QStringLiteral("Wybór bazy danych"), parent)
{
    Label1 = new QLabel(QStringLiteral("Baza Danych:"), this);
    DBDir = new QLineEdit(this);
    BitBtn1 = new QPushButton(QStringLiteral("Przeglądaj"), this);
    ChangeBitBtn = new QPushButton(QStringLiteral("Wykonaj"), this);
    // Wykonaj stays off until Przeglądaj has been used once.
    ChangeBitBtn->setEnabled(false);
    CancelBitBtn = new QPushButton(QStringLiteral("Anuluj"), this);
    conf = new QPlainTextEdit(this);
    conf->hide();
    // With no auto-default button, Enter in the path field presses none of them.
    for (QPushButton* b : {BitBtn1, ChangeBitBtn, CancelBitBtn}) b->setAutoDefault(false);

    auto* path = new QHBoxLayout;
    path->addWidget(DBDir, 1);
    path->addWidget(BitBtn1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ChangeBitBtn);
    buttons->addWidget(CancelBitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(path);
    layout->addWidget(new QLabel(QStringLiteral("Wybrana baza będzie używana od następnego uruchomienia programu."), this));
    layout->addLayout(buttons);
    resize(520, 140);

    connect(BitBtn1, &QPushButton::clicked, this, guarded([this] { BitBtn1Click(); }));
    connect(ChangeBitBtn, &QPushButton::clicked, this, guarded([this] { ChangeBitBtnClick(); }));
    connect(CancelBitBtn, &QPushButton::clicked, this, guarded([this] { CancelBitBtnClick(); }));
}

bool TChangeDB::choose()
{
    DatabaseChanged = 0;
    ModalHost::show(*this);
    return DatabaseChanged == 1;
}

void TChangeDB::BitBtn1Click()
{
    const QString chosen = FileDialogs::open(this, QStringLiteral("Wybierz bazę danych"), lastChosen_,
                                             QStringLiteral("GDB (*.GDB *.gdb)"));
    // A cancelled file dialog returns empty and keeps the earlier choice, which still goes into
    // both fields and enables Wykonaj. A cancel on the first use leaves both fields empty.
    if (!chosen.isEmpty()) lastChosen_ = QDir::toNativeSeparators(chosen);
    DBDir->setText(lastChosen_);
    ChangeBitBtn->setEnabled(true);
    conf->setPlainText(DBDir->text());
}

void TChangeDB::ChangeBitBtnClick()
{
    // conf.txt holds exactly the path taken at the last "Przeglądaj"; an empty one would stop the next start.
    const QString path = conf->toPlainText();
    if (path.isEmpty()) {
        Messages::info(QStringLiteral("Nie wybrano pliku bazy danych."));
        return;
    }
    // conf.txt is a relative name, resolved against the process's working directory.
    Files::writeAtomically(QStringLiteral("conf.txt"), path.toUtf8());
    DatabaseChanged = 1;
    accept();
}

void TChangeDB::CancelBitBtnClick()
{
    DatabaseChanged = 0;
    reject();
}
