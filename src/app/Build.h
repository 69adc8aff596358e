#pragma once
#include "platform/Edition.h"

// Which edition this executable is: each links the answer of its own build (src/app/Build.cpp,
// compiled once per build), and the registry hands it to the windows that differ.
namespace Build {
Edition edition();
inline bool second() { return edition() == Edition::Second; }
}
