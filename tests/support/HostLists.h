// The host's string lists and plain text, both ways.
#pragma once

#include <string>
#include <vector>

#include "QORUnicodeString.h"

namespace qorvri::test {

// A list of the texts, in order (ListOf({}) is an empty list).
inline QORListValQORUnicodeString ListOf(const std::vector<std::string>& texts) {
  QORListValQORUnicodeString list;
  for (const auto& text : texts) list.Append(QORUnicodeString(text.c_str()));
  return list;
}

// The list's entries as narrow text, in order.
inline std::vector<std::string> TextsOf(const QORListValQORUnicodeString& list) {
  std::vector<std::string> texts;
  for (int i = 1; i <= list.Size(); ++i) texts.emplace_back(list[i].ConvertToChar());
  return texts;
}

}  // namespace qorvri::test
