// Finding the file of a shape representation: the caller's search order through the
// host, or the path itself, then the host's storage.
#include <sys/stat.h>

#include "Empty.h"
#include "QORHostFiles.h"
#include "QORVriIntServices.h"

namespace {

// The file-type test of a stat mode. The regular-file bit 0x8000 alone would also
// accept sockets on POSIX systems, whose type bits include it; on Windows both tests
// are the same.
bool IsRegularFile(unsigned mode) {
#if defined(_WIN32)
  return (mode & _S_IFMT) == _S_IFREG;
#else
  return (mode & S_IFMT) == S_IFREG;
#endif
}

}  // namespace

long QORVriIntServices::FindShapeRepPath(const QORUnicodeString& path, QORUnicodeString& foundPath,
                                         QORUnicodeString* searchOrder) {
  try {
    // Local copies, so that a caller may pass the found path as the path or as the
    // search order: the host then still sees what the caller gave.
    const QORUnicodeString wanted(path);  // NOLINT(performance-unnecessary-copy-initialization)
    const bool useOrder = searchOrder != nullptr && *searchOrder != "";
    const QORUnicodeString order = useOrder ? *searchOrder : QORUnicodeString();

    HRESULT failure = E_FAIL;
    foundPath = wanted;
    if (useOrder) {
      const HRESULT found = FindDoc(order, foundPath, wanted);
      if (found >= 0) return found;
      failure = found;
    } else {
      struct stat info = {};
      if (QORGetFileInfo(wanted.ConvertToChar(), &info) == 0 && IsRegularFile(info.st_mode))
        return S_OK;
    }

    unsigned char inStorage = 0;
    StorageToSearchOrder(wanted, foundPath, inStorage);
    if (inStorage == 1) return S_OK;

    foundPath = "";
    return failure;
  } catch (...) {
    qorvri::Empty(foundPath);
    return E_FAIL;
  }
}
