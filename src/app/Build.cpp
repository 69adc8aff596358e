/*
 * Reports Second when the build defines DELEGACJE_SECOND_BUILD as nonzero, otherwise First.
 */
#include "app/Build.h"

namespace Build {
Edition edition() { return DELEGACJE_SECOND_BUILD != 0 ? Edition::Second : Edition::First; }
}
