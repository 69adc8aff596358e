#include "app/Build.h"

namespace Build {
bool second() { return DELEGACJE_SECOND_BUILD != 0; }
}
