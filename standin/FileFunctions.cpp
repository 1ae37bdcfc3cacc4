// The stand-in's copy, identity, stat and document search functions.
#include "StandinState.h"

namespace qorhost {

void ResetFileFunctions() {}

}  // namespace qorhost
