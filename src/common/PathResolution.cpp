// The path-resolution rule.
#include "PathResolution.h"

#include <new>

#include "QORHostFiles.h"
#include "QORHostSettings.h"

namespace qorvri {

HeapString ResolvePath(const QORUnicodeString& path) noexcept {
  try {
    if (QORVrdDevFlags::SupportDLName() != 0) {
      QORUnicodeString* real = nullptr;
      QORGetRealPath(path, &real, 0);
      return HeapString(real);
    }
    return HeapString(new (std::nothrow) QORUnicodeString(path));
  } catch (...) {
    // The host string's copy ran out of memory: no path, as for a failed resolution.
    return nullptr;
  }
}

}  // namespace qorvri
