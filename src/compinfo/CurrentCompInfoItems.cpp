// The four items of the current component information store: the setters that record
// them with their presence bit, the getters that go by the bits alone, and the reset.
//
// Out of memory, every member gives E_FAIL and keeps the store whole: a setter or adder
// builds what it adds apart and commits it in one step that either happens or not, and
// a getter leaves the caller's string or list empty.
#include <utility>

#include "Empty.h"
#include "NoThrow.h"
#include "QORStoreCurrentCompInfo.h"

namespace {

// Presence bits of _InfoFlags; no other bit is ever set.
constexpr uint16_t kPathPresent = 1;
constexpr uint16_t kExternalLinksPresent = 2;
constexpr uint16_t kGenerationParamsPresent = 4;
constexpr uint16_t kPartNumberPresent = 8;

}  // namespace

long QORStoreCurrentCompInfo::SetCurrentPath(const QORUnicodeString& path) {
  return qorvri::NoThrow(E_FAIL, [&] {
    // An empty path is a path too: it is recorded and reads back as present.
    QORUnicodeString copy(path);
    _CurrentPath = std::move(copy);
    _InfoFlags |= kPathPresent;
    return S_OK;
  });
}

long QORStoreCurrentCompInfo::GetCurrentPath(QORUnicodeString& path) {
  qorvri::Empty(path);
  if ((_InfoFlags & kPathPresent) == 0) return E_FAIL;
  try {
    path = _CurrentPath;
    return S_OK;
  } catch (...) {
    qorvri::Empty(path);
    return E_FAIL;
  }
}

long QORStoreCurrentCompInfo::SetCurrentPartNumber(const QORUnicodeString& number) {
  return qorvri::NoThrow(E_FAIL, [&] {
    if (number.GetLengthInChar() == 0) return E_FAIL;
    QORUnicodeString copy(number);
    _CurrentPartNumber = std::move(copy);
    _InfoFlags |= kPartNumberPresent;
    return S_OK;
  });
}

long QORStoreCurrentCompInfo::GetCurrentPartNumber(QORUnicodeString& number) {
  qorvri::Empty(number);
  if ((_InfoFlags & kPartNumberPresent) == 0) return E_FAIL;
  try {
    number = _CurrentPartNumber;
    return S_OK;
  } catch (...) {
    qorvri::Empty(number);
    return E_FAIL;
  }
}

long QORStoreCurrentCompInfo::AddExternalLink(const QORUnicodeString& link) {
  return qorvri::NoThrow(E_FAIL, [&] {
    if (link.GetLengthInChar() == 0) return E_FAIL;
    _ExternalLinks.Append(link);  // one entry: added whole or not at all
    _InfoFlags |= kExternalLinksPresent;
    return S_OK;
  });
}

long QORStoreCurrentCompInfo::AddExternalLink(const QORListValQORUnicodeString& links) {
  return qorvri::NoThrow(E_FAIL, [&] {
    if (links.Size() == 0) return E_FAIL;
    _ExternalLinks.Append(links);  // all of them or none
    _InfoFlags |= kExternalLinksPresent;
    return S_OK;
  });
}

long QORStoreCurrentCompInfo::GetExternalLink(QORListValQORUnicodeString& links) {
  try {
    links.RemoveAll(QORCollec::KeepMemory);
    if ((_InfoFlags & kExternalLinksPresent) == 0) return E_FAIL;
    // Repeats are dropped from the caller's copy only; the store keeps every link.
    links.Append(_ExternalLinks);
    links.RemoveDuplicates();
    return S_OK;
  } catch (...) {
    qorvri::Empty(links, QORCollec::KeepMemory);
    return E_FAIL;
  }
}

long QORStoreCurrentCompInfo::AddGenerationParam(const QORUnicodeString& name,
                                                 const QORUnicodeString& value) {
  return qorvri::NoThrow(E_FAIL, [&] {
    if (name.GetLengthInChar() == 0 || value.GetLengthInChar() == 0) return E_FAIL;
    // The pair goes in as one: a name without its value would break the alternation of
    // names and values for every later pair.
    QORListValQORUnicodeString pair;
    pair.Append(name);
    pair.Append(value);
    _GenerationParams.Append(pair);
    _InfoFlags |= kGenerationParamsPresent;
    return S_OK;
  });
}

long QORStoreCurrentCompInfo::AddGenerationParam(const QORListValQORUnicodeString& params) {
  return qorvri::NoThrow(E_FAIL, [&] {
    if (params.Size() == 0) return E_FAIL;
    // Taken as given: the caller supplies names and values already alternating.
    _GenerationParams.Append(params);
    _InfoFlags |= kGenerationParamsPresent;
    return S_OK;
  });
}

long QORStoreCurrentCompInfo::AddGenerationParam(const QORListValQORUnicodeString& names,
                                                 const QORListValQORUnicodeString& values) {
  return qorvri::NoThrow(E_FAIL, [&] {
    const int count = names.Size();
    // Without names there is nothing to pair, whatever the values: accepted as empty.
    if (count != 0 && values.Size() != count) return E_FAIL;
    QORListValQORUnicodeString pairs;
    for (int i = 1; i <= count; ++i) {
      pairs.Append(names[i]);
      pairs.Append(values[i]);
    }
    _GenerationParams.Append(pairs);
    _InfoFlags |= kGenerationParamsPresent;
    return S_OK;
  });
}

long QORStoreCurrentCompInfo::GetGenerationParam(QORListValQORUnicodeString& params) {
  try {
    params.RemoveAll(QORCollec::KeepMemory);
    if ((_InfoFlags & kGenerationParamsPresent) == 0) return E_FAIL;
    params.Append(_GenerationParams);
    return S_OK;
  } catch (...) {
    qorvri::Empty(params, QORCollec::KeepMemory);
    return E_FAIL;
  }
}

long QORStoreCurrentCompInfo::ResetInfo() {
  // The path and part number keep their text; with their bits clear they read as
  // missing until set again.
  _InfoFlags = 0;
  return qorvri::NoThrow(E_FAIL, [&] {
    _ExternalLinks.RemoveAll(QORCollec::ReleaseMemory);
    _GenerationParams.RemoveAll(QORCollec::ReleaseMemory);
    return S_OK;
  });
}
