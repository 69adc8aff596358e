#pragma once
#include <optional>
#include "platform/db/Credentials.h"
#include "platform/ui/Widgets.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "Logowanie": the user name and password of a person on a Firebird server. The user name is
// offered as it was last time; the password is never kept.
class TLoginForm : public Form {
    Q_OBJECT
public:
    explicit TLoginForm(QWidget* parent = nullptr);

    // Asks for a login to `database`; nothing when the user chose "Koniec".
    std::optional<Credentials> ask(const QString& database, const QString& lastUser);

    QLabel* Label1;             // which database
    QLineEdit* Uzytkownik;      // "Użytkownik"
    QLineEdit* Haslo;           // "Hasło"
    QPushButton* Zaloguj;       // "Zaloguj"
    QPushButton* Koniec;        // "Koniec"
};
