// Copying a file through the host, unless the host finds the target identical already.
#include "NoThrow.h"
#include "PathResolution.h"
#include "QORHostFiles.h"
#include "QORVriIntServices.h"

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
