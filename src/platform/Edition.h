#pragma once

// The program is built twice from the same code. The second edition lacks the main menu's
// "Usuń Delegacje" (the grid's popup keeps it), lists the new trip's cars in table order without
// their status, and gives the city window its "Koniec" and "Dodaj" buttons. The windows that
// differ are given the edition when they are made.
enum class Edition { First, Second };
