// Opening files shared with other readers and writers.
#include "SharedFile.h"

#if defined(_WIN32)
#  include <share.h>

#  include <string>

#  include "Utf8Wide.h"
#endif

namespace qorvri {

FilePtr OpenShared(const char* path, const char* mode) noexcept {
  if (path == nullptr || mode == nullptr) return nullptr;
#if defined(_WIN32)
  // The name is UTF-8; the narrow _fsopen would read it in the ANSI code page. A name
  // that is not UTF-8 names no file.
  std::wstring widePath;
  std::wstring wideMode;
  if (!qorplatform::WideName(path, widePath) || !qorplatform::WideName(mode, wideMode))
    return nullptr;
  return FilePtr(_wfsopen(widePath.c_str(), wideMode.c_str(), _SH_DENYNO));
#else
  return FilePtr(std::fopen(path, mode));
#endif
}

}  // namespace qorvri
