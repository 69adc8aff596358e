#pragma once
#include "platform/ui/Widgets.h"

class DataGrid;
class DataSet;
class Database;
class QLineEdit;
class QPushButton;

// "Użytkownicy": an administrator's list of the server's users, with whether each holds the
// program's role; adds a user with a password, changes a password, removes a user, grants and
// revokes the role.
class TUsersForm : public Form {
    Q_OBJECT
public:
    explicit TUsersForm(Database& db, QWidget* parent = nullptr);

    QLineEdit* Uzytkownik;       // "Użytkownik"
    QLineEdit* Haslo;            // "Hasło" (new or changed)
    QPushButton* Dodaj;          // "Dodaj"
    QPushButton* ZmienHaslo;     // "Zmień hasło"
    QPushButton* Usun;           // "Usuń"
    QPushButton* NadajRole;      // "Nadaj rolę"
    QPushButton* OdbierzRole;    // "Odbierz rolę"
    QPushButton* Koniec;
    DataGrid* DBGrid1;
    DataSet* IBQuery1;

    void FormShow() override;
    void DBGrid1CellClick();
    void DodajClick();
    void ZmienHasloClick();
    void UsunClick();
    void NadajRoleClick();
    void OdbierzRoleClick();

private:
    void Pokaz();
    // The user name typed, checked to be a plain name (letters, digits, "_"); throws AppError.
    QString userName() const;
    QString password() const;
    Database& db;
};
