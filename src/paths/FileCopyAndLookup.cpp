// The services that reach the file system through the host: copying a file unless the
// host finds it identical already, and finding the file of a shape representation.
#include <sys/stat.h>

#include "NoThrow.h"
#include "PathResolution.h"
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

// The Windows SDK has a function of this name too; inside the class an unqualified
// CopyFileW names the member, and the member never calls the SDK's.
long QORVriIntServices::CopyFileW(const QORUnicodeString& source, const QORUnicodeString& target) {
  try {
    const HRESULT identical = QORIdenticaleFile(&source, &target);
    if (identical >= 0) return identical;
  } catch (...) {
    return E_FAIL;
  }
  return QORVriIntServices::CopyFileInternal(source, target);
}

long QORVriIntServices::CopyFileInternal(const QORUnicodeString& source,
                                         const QORUnicodeString& target) {
  return qorvri::NoThrow(E_FAIL, [&] {
    if (source.GetLengthInChar() == 0 || target.GetLengthInChar() == 0) return E_FAIL;
    // The host's path resolution is handed local copies of the caller's strings.
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
    const QORUnicodeString localSource(source);
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
    const QORUnicodeString localTarget(target);
    // Both are resolved, the source first, even when the source cannot be.
    const qorvri::HeapString realSource = qorvri::ResolvePath(localSource);
    const qorvri::HeapString realTarget = qorvri::ResolvePath(localTarget);
    if (!realSource || !realTarget) return E_FAIL;
    return QORFCopy(*realSource, *realTarget, 0);
  });
}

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
    try {
      foundPath = "";
    } catch (...) {
    }
    return E_FAIL;
  }
}
