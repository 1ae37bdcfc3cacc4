// Helpers for the store's tests: a view of the process-wide instance pointer and an
// owner for references (the host lists as text come from HostLists.h).
#pragma once

#include "HostLists.h"
#include "InterfaceHolder.h"
#include "QORStoreCurrentCompInfo.h"

namespace qorvri::test {

// Reads the protected instance pointer without touching it.
struct StorePeek : QORStoreCurrentCompInfo {
  static QORStoreCurrentCompInfo* Unique() { return _unique; }
};

using StoreRef = InterfaceHolder<QORStoreCurrentCompInfo>;

}  // namespace qorvri::test
