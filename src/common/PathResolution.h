// The path-resolution rule that every service applies before it opens or copies a file.
#pragma once

#include <memory>

#include "QORUnicodeString.h"

namespace qorvri {

using HeapString = std::unique_ptr<QORUnicodeString>;

// With the host's SupportDLName flag set, the real path of path (QORGetRealPath);
// otherwise a heap copy of it. Null when the host gives no path or memory runs out;
// noMemory, when given, then tells which.
HeapString ResolvePath(const QORUnicodeString& path, bool* noMemory = nullptr) noexcept;

}  // namespace qorvri
