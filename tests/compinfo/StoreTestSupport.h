// Helpers for the store's tests: a view of the process-wide instance pointer, an owner
// for references, and conversions between host lists and plain text.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "InterfaceHolder.h"
#include "QORStoreCurrentCompInfo.h"

namespace qorvri::test {

// Reads the protected instance pointer without touching it.
struct StorePeek : QORStoreCurrentCompInfo {
  static QORStoreCurrentCompInfo* Unique() { return _unique; }
};

using StoreRef = InterfaceHolder<QORStoreCurrentCompInfo>;

inline QORListValQORUnicodeString ListOf(std::initializer_list<const char*> texts) {
  QORListValQORUnicodeString list;
  for (const char* t : texts) list.Append(QORUnicodeString(t));
  return list;
}

inline std::vector<std::string> TextsOf(const QORListValQORUnicodeString& list) {
  std::vector<std::string> texts;
  for (int i = 1; i <= list.Size(); ++i) texts.emplace_back(list[i].ConvertToChar());
  return texts;
}

}  // namespace qorvri::test
