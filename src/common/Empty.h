// Emptying a caller's output after a failure: the one step of a failure path that
// must not fail itself.
#pragma once

#include "QORUnicodeString.h"

namespace qorvri {

// Empties the caller's string; moving an empty string in cannot fail.
inline void Empty(QORUnicodeString& text) noexcept { text = QORUnicodeString(); }

// Empties the caller's list, its memory kept or given back as handling says; a list the
// host cannot empty is given back as it is.
inline void Empty(QORListValQORUnicodeString& list, QORCollec::MemoryHandling handling) noexcept {
  try {
    list.RemoveAll(handling);
  } catch (...) {
  }
}

}  // namespace qorvri
