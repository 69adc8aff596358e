#pragma once

namespace Ui {
// The toolkit in Polish: its own texts (standard buttons, file, print and page set-up dialogs, edit
// menus) from Qt's Polish translation, and the Polish locale for dates and calendars (Monday
// first). Numbers are unaffected: the program writes and parses them itself (platform/Text.h).
// Returns false when the translation file is not installed (the toolkit then stays in English).
bool speakPolish();
}
