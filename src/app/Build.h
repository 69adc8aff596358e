#pragma once

// The program is built twice from the same code. The second build lacks the main menu's
// "Usuń Delegacje" (the grid's popup keeps it), lists the new trip's cars in table order without
// their status, and gives the city window its "Koniec" and "Dodaj" buttons. Each executable links
// the answer of its own build (src/app/Build.cpp, compiled once per build).
namespace Build {
bool second();
}
