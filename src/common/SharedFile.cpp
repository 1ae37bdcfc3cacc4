// Opening files shared with other readers and writers.
#include "SharedFile.h"

#if defined(_WIN32)
#  include <share.h>
#endif

namespace qorvri {

FilePtr OpenShared(const char* path, const char* mode) noexcept {
  if (path == nullptr || mode == nullptr) return nullptr;
#if defined(_WIN32)
  return FilePtr(_fsopen(path, mode, _SH_DENYNO));
#else
  return FilePtr(std::fopen(path, mode));
#endif
}

}  // namespace qorvri
