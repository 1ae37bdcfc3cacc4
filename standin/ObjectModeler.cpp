// The stand-in's documents, the session and its reporter, late-type objects.
#include "StandinState.h"

namespace qorhost {

void ResetObjectModeler() {}

}  // namespace qorhost
