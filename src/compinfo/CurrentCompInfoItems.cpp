// The four items of the current component information store: the setters that record
// them with their presence bit, the getters that go by the bits alone, and the reset.
#include "QORStoreCurrentCompInfo.h"

namespace {

// Presence bits of _InfoFlags; no other bit is ever set.
constexpr uint16_t kPathPresent = 1;
constexpr uint16_t kExternalLinksPresent = 2;
constexpr uint16_t kGenerationParamsPresent = 4;
constexpr uint16_t kPartNumberPresent = 8;

}  // namespace

long QORStoreCurrentCompInfo::SetCurrentPath(const QORUnicodeString& path) {
  // An empty path is a path too: it is recorded and reads back as present.
  _CurrentPath = path;
  _InfoFlags |= kPathPresent;
  return S_OK;
}

long QORStoreCurrentCompInfo::GetCurrentPath(QORUnicodeString& path) {
  path = "";
  if ((_InfoFlags & kPathPresent) == 0) return E_FAIL;
  path = _CurrentPath;
  return S_OK;
}

long QORStoreCurrentCompInfo::SetCurrentPartNumber(const QORUnicodeString& number) {
  if (number.GetLengthInChar() == 0) return E_FAIL;
  _CurrentPartNumber = number;
  _InfoFlags |= kPartNumberPresent;
  return S_OK;
}

long QORStoreCurrentCompInfo::GetCurrentPartNumber(QORUnicodeString& number) {
  number = "";
  if ((_InfoFlags & kPartNumberPresent) == 0) return E_FAIL;
  number = _CurrentPartNumber;
  return S_OK;
}

long QORStoreCurrentCompInfo::AddExternalLink(const QORUnicodeString& link) {
  if (link.GetLengthInChar() == 0) return E_FAIL;
  _ExternalLinks.Append(link);
  _InfoFlags |= kExternalLinksPresent;
  return S_OK;
}

long QORStoreCurrentCompInfo::AddExternalLink(const QORListValQORUnicodeString& links) {
  if (links.Size() == 0) return E_FAIL;
  _ExternalLinks.Append(links);
  _InfoFlags |= kExternalLinksPresent;
  return S_OK;
}

long QORStoreCurrentCompInfo::GetExternalLink(QORListValQORUnicodeString& links) {
  links.RemoveAll(QORCollec::KeepMemory);
  if ((_InfoFlags & kExternalLinksPresent) == 0) return E_FAIL;
  // Repeats are dropped from the caller's copy only; the store keeps every link.
  links.Append(_ExternalLinks);
  links.RemoveDuplicates();
  return S_OK;
}

long QORStoreCurrentCompInfo::AddGenerationParam(const QORUnicodeString& name,
                                                 const QORUnicodeString& value) {
  if (name.GetLengthInChar() == 0 || value.GetLengthInChar() == 0) return E_FAIL;
  _GenerationParams.Append(name);
  _GenerationParams.Append(value);
  _InfoFlags |= kGenerationParamsPresent;
  return S_OK;
}

long QORStoreCurrentCompInfo::AddGenerationParam(const QORListValQORUnicodeString& params) {
  if (params.Size() == 0) return E_FAIL;
  // Taken as given: the caller supplies names and values already alternating.
  _GenerationParams.Append(params);
  _InfoFlags |= kGenerationParamsPresent;
  return S_OK;
}

long QORStoreCurrentCompInfo::AddGenerationParam(const QORListValQORUnicodeString& names,
                                                 const QORListValQORUnicodeString& values) {
  const int count = names.Size();
  // Without names there is nothing to pair, whatever the values: accepted as empty.
  if (count != 0 && values.Size() != count) return E_FAIL;
  for (int i = 1; i <= count; ++i) {
    _GenerationParams.Append(names[i]);
    _GenerationParams.Append(values[i]);
  }
  _InfoFlags |= kGenerationParamsPresent;
  return S_OK;
}

long QORStoreCurrentCompInfo::GetGenerationParam(QORListValQORUnicodeString& params) {
  params.RemoveAll(QORCollec::KeepMemory);
  if ((_InfoFlags & kGenerationParamsPresent) == 0) return E_FAIL;
  params.Append(_GenerationParams);
  return S_OK;
}

long QORStoreCurrentCompInfo::ResetInfo() {
  // The path and part number keep their text; with their bits clear they read as
  // missing until set again.
  _InfoFlags = 0;
  _ExternalLinks.RemoveAll(QORCollec::ReleaseMemory);
  _GenerationParams.RemoveAll(QORCollec::ReleaseMemory);
  return S_OK;
}
