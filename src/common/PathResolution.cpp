// The path-resolution rule.
#include "PathResolution.h"

#include <new>

#include "QORHostFiles.h"
#include "QORHostSettings.h"

namespace qorvri {

HeapString ResolvePath(const QORUnicodeString& path, bool* noMemory) noexcept {
  if (noMemory != nullptr) *noMemory = false;
  try {
    if (QORVrdDevFlags::SupportDLName() != 0) {
      QORUnicodeString* real = nullptr;
      QORGetRealPath(path, &real, 0);
      return HeapString(real);
    }
    HeapString copy(new (std::nothrow) QORUnicodeString(path));
    if (!copy && noMemory != nullptr) *noMemory = true;
    return copy;
  } catch (...) {
    // The host string's copy ran out of memory: no path, as for a failed resolution.
    if (noMemory != nullptr) *noMemory = true;
    return nullptr;
  }
}

}  // namespace qorvri
