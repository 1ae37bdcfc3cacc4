// The stand-in's interface dictionary, as the late-type objects look factories up in it.
#pragma once

#include "QORHostTypes.h"
#include "QORTie.h"

namespace qorhost {

// The factory registered for iid on lateType (a test's own registration first), or null.
QORTieFactory FindFactory(const char* lateType, const IID& iid);

}  // namespace qorhost
