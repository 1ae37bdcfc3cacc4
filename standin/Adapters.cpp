// The stand-in's Tie adapter functions and the interface dictionary.
#include "StandinState.h"

namespace qorhost {

void ResetAdapters() {}

}  // namespace qorhost
