// The stand-in's documents, the session and its reporter, late-type objects.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "Dictionary.h"
#include "QORObjectModeler.h"
#include "StandinState.h"

namespace control = qorhost::control;

// The reporter's record of one error.
class QORError {
 public:
  control::ReportedError record;
};

namespace {

const GUID kIID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

struct ModelerState {
  // Counts of live stand-in objects; they follow the objects, not Reset.
  int liveInterfaces = 0;
  // Counts QORObject instances only; documents, the session and aliased objects are not in it.
  int liveObjects = 0;
  bool sessionPresent = true;
  bool reporterPresent = true;
  bool reporterGivesError = true;
  // Only what AddError returns: the error is stored even when this is a failure.
  long reporterAddResult = S_OK;
  // Held by pointer so that an error keeps its address while the vector grows; error interfaces
  // and the records themselves keep that address.
  std::vector<std::unique_ptr<QORError>> errors;
};

ModelerState& Modeler() { return qorhost::Eternal<ModelerState>(); }

std::optional<std::string> Optional(const char* text) {
  if (text == nullptr) return std::nullopt;
  return std::string(text);
}

std::string IntegerAt(const int32_t* value) {
  return value == nullptr ? "null" : std::to_string(*value);
}

// An interface object of its own that keeps its owner alive while it lives.
template <class Interface>
class TearOff : public Interface {
 public:
  explicit TearOff(QORBaseUnknown* owner) : _owner(owner) {
    _owner->AddRef();
    ++Modeler().liveInterfaces;
  }
  ~TearOff() override {
    --Modeler().liveInterfaces;
    // The owner is released last, since this may be the reference that deletes it.
    _owner->Release();
  }
  TearOff(const TearOff&) = delete;
  TearOff& operator=(const TearOff&) = delete;

  // The owner answers, so IUnknown gives the same pointer from every interface of one object, and
  // asking again for the tear-off's own interface makes a new tear-off.
  HRESULT STDMETHODCALLTYPE QueryInterface(const GUID& iid, void** out) override {
    return _owner->QueryInterface(iid, out);
  }
  using QORBaseUnknown::QueryInterface;

 protected:
  QORBaseUnknown* _owner;
};

class StandinDocument : public QORDocument {
 public:
  explicit StandinDocument(int32_t protection) : protection(protection) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(const GUID& iid, void** out) override;
  using QORBaseUnknown::QueryInterface;

  int32_t protection;
  control::ProtectionResults results;
  int setterCalls = 0;
};

class DocumentProtection : public TearOff<QORIObjectProtection> {
 public:
  using TearOff::TearOff;

  // The call is counted before the prepared result is looked at. A negative result leaves the
  // protection as it was; 0 or a positive one, say 1, stores a non-null value and is returned. The
  // last argument only reaches the journal.
  HRESULT SetProtection(const QORUnicodeString& application, const int32_t* protection,
                        const int32_t* further) override {
    QORHOST_RECORD("QORIObjectProtection::SetProtection", application.ConvertToChar(),
                   IntegerAt(protection), IntegerAt(further));
    StandinDocument& doc = Document();
    ++doc.setterCalls;
    if (doc.results.setter < 0) return doc.results.setter;
    if (protection != nullptr) doc.protection = *protection;
    return doc.results.setter;
  }

  HRESULT GetProtection(int32_t* protection, intptr_t* detail) override {
    QORHOST_RECORD("QORIObjectProtection::GetProtection");
    StandinDocument& doc = Document();
    if (doc.results.query < 0) return doc.results.query;
    if (protection != nullptr) *protection = doc.protection;
    if (detail != nullptr) *detail = 0;
    return doc.results.query;
  }

 private:
  // The downcast holds because DocumentProtection is created only in
  // StandinDocument::QueryInterface, with the document as owner.
  StandinDocument& Document() { return *static_cast<StandinDocument*>(_owner); }
};

HRESULT StandinDocument::QueryInterface(const GUID& iid, void** out) {
  QORHOST_RECORD("QORDocument::QueryInterface", control::ArgText(iid));
  if (out == nullptr) return E_INVALIDARG;
  *out = nullptr;
  if (!IsEqualGUID(iid, IID_QORIObjectProtection)) return QORBaseUnknown::QueryInterface(iid, out);
  // A prepared failure stops here with out already null; a prepared success code is returned in
  // place of S_OK, along with the interface.
  if (results.queryInterface < 0) return results.queryInterface;
  // The inherited operator new returns null on failure, hence the test. No AddRef follows: the new
  // object's first reference passes to the caller.
  auto* protection = new DocumentProtection(this);
  if (protection == nullptr) return E_OUTOFMEMORY;
  *out = static_cast<QORIObjectProtection*>(protection);
  return results.queryInterface;
}

class ErrorInterface : public TearOff<QORIError> {
 public:
  ErrorInterface(QORBaseUnknown* owner, QORError* error) : TearOff(owner), _error(error) {}
  HRESULT GetError(QORError** error) override {
    QORHOST_RECORD("QORIError::GetError");
    if (error == nullptr) return E_INVALIDARG;
    *error = _error;
    return S_OK;
  }

 private:
  // Borrowed from the modeler's list: it is valid until ResetObjectModeler clears that list, and
  // GetError passes on no ownership.
  QORError* _error;
};

class Reporter : public TearOff<QORIReporter> {
 public:
  using TearOff::TearOff;

  HRESULT GetErrorCount(int* count) override {
    if (count == nullptr) return E_INVALIDARG;
    *count = static_cast<int>(Modeler().errors.size());
    return S_OK;
  }

  HRESULT AddError(QORIError** error, const QORUnicodeString& alias, int code, const char* text,
                   const char* secondText) override {
    QORHOST_RECORD("QORIReporter::AddError", alias.ConvertToChar(), std::to_string(code),
                   qorhost::TextOrNull(text), qorhost::TextOrNull(secondText));
    ModelerState& s = Modeler();
    auto record = std::make_unique<QORError>();
    // The last field points back at the QORError, so it is filled while record still owns it; the
    // move below empties record.
    record->record = {alias.ConvertToChar(), code, Optional(text), Optional(secondText),
                      record.get()};
    QORError* added = record.get();
    s.errors.push_back(std::move(record));
    // With the switch off the caller's pointer is not written at all. The error interface holds
    // the session, not this reporter, so it may outlive the reporter.
    if (error != nullptr && s.reporterGivesError) {
      auto* made = new ErrorInterface(_owner, added);
      *error = made;
    }
    return s.reporterAddResult;
  }
};

class StandinSession : public QORSession {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(const GUID& iid, void** out) override {
    if (out == nullptr) return E_INVALIDARG;
    *out = nullptr;
    if (!IsEqualGUID(iid, IID_QORIReporter)) return QORBaseUnknown::QueryInterface(iid, out);
    // Read at each query: a reporter handed out earlier goes on working after the switch is turned
    // off.
    if (!Modeler().reporterPresent) return E_NOINTERFACE;
    auto* reporter = new Reporter(this);
    if (reporter == nullptr) return E_OUTOFMEMORY;
    *out = static_cast<QORIReporter*>(reporter);
    return S_OK;
  }
  using QORBaseUnknown::QueryInterface;
};

class AliasInterface : public TearOff<QORIAlias> {
 public:
  AliasInterface(QORBaseUnknown* owner, std::string* alias) : TearOff(owner), _alias(alias) {}
  HRESULT SetAlias(const QORUnicodeString& alias) override {
    *_alias = alias.ConvertToChar();
    return S_OK;
  }
  QORUnicodeString GetAlias() override {
    QORHOST_RECORD("QORIAlias::GetAlias", *_alias);
    return QORUnicodeString(_alias->c_str());
  }

 private:
  // Points into the owner's optional, which the reference held by TearOff keeps alive; SetAlias
  // therefore changes what every alias interface of that object reads.
  std::string* _alias;
};

class AliasedObject : public QORBaseUnknown {
 public:
  explicit AliasedObject(std::optional<std::string> alias) : _alias(std::move(alias)) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(const GUID& iid, void** out) override {
    if (out == nullptr) return E_INVALIDARG;
    *out = nullptr;
    if (!IsEqualGUID(iid, IID_QORIAlias)) return QORBaseUnknown::QueryInterface(iid, out);
    // No alias means no interface, while an empty alias still has one.
    if (!_alias.has_value()) return E_NOINTERFACE;
    auto* alias = new AliasInterface(this, &*_alias);
    if (alias == nullptr) return E_OUTOFMEMORY;
    *out = static_cast<QORIAlias*>(alias);
    return S_OK;
  }
  using QORBaseUnknown::QueryInterface;

 private:
  std::optional<std::string> _alias;
};

}  // namespace

// If the copy of the name cannot be allocated, the object is still built and counted, and
// GetLateType answers "".
QORObject::QORObject(const char* lateType, QORBaseUnknown*) {
  if (lateType != nullptr) {
    const size_t n = std::strlen(lateType) + 1;
    _lateType = static_cast<char*>(std::malloc(n));
    if (_lateType != nullptr) std::memcpy(_lateType, lateType, n);
  }
  ++Modeler().liveObjects;
  QORHOST_RECORD("QORObject::QORObject", qorhost::TextOrNull(lateType));
}

QORObject::~QORObject() {
  --Modeler().liveObjects;
  std::free(_lateType);
}

const char* QORObject::GetLateType() const { return _lateType != nullptr ? _lateType : ""; }

HRESULT QORObject::QueryInterface(const GUID& iid, void** out) {
  if (out == nullptr) return E_INVALIDARG;
  *out = nullptr;
  // Identity stays with this object and never reaches the dictionary; every other identifier,
  // IDispatch included, is looked up there.
  if (IsEqualGUID(iid, kIID_IUnknown)) return QORBaseUnknown::QueryInterface(iid, out);
  QORTieFactory factory = qorhost::FindFactory(GetLateType(), iid);
  if (factory == nullptr) return E_NOINTERFACE;
  // The dictionary's factory builds the extension's adapter; the adapter then answers
  // for the interface itself and the factory's reference is dropped.
  QORBaseUnknown* made = factory(this, nullptr);
  if (made == nullptr) return E_OUTOFMEMORY;
  const HRESULT result = made->QueryInterface(iid, out);
  // If the adapter starts at 1 and answers with itself, the query makes it 2 and this leaves the
  // caller's 1. After a failed query it drops to 0 and the adapter goes. Releasing before the
  // query would destroy it too early.
  made->Release();
  return result;
}

QORSession* QORSession::GetPtrSession() {
  QORHOST_RECORD("QORSession::GetPtrSession");
  // One session for the process, never destroyed, outside the class allocation's
  // failure switch: the host's session exists whatever the library's allocations do.
  QORSession& session = qorhost::Eternal<StandinSession>();
  // No reference is added for the caller. The switch only hides the session, which itself stays in
  // place.
  return Modeler().sessionPresent ? &session : nullptr;
}

namespace qorhost {

void ResetObjectModeler() {
  ModelerState& s = Modeler();
  s.sessionPresent = true;
  s.reporterPresent = true;
  s.reporterGivesError = true;
  s.reporterAddResult = S_OK;
  // Destroys the QORError objects, so pointers obtained from GetError or ReportedErrors must not
  // be used afterwards.
  s.errors.clear();
}

namespace control {

int LiveInterfaces() { return Modeler().liveInterfaces; }
int LiveObjects() { return Modeler().liveObjects; }

QORDocument* NewDocument(int32_t protection) { return new StandinDocument(protection); }
int32_t DocumentProtection(const QORDocument* document) {
  // The cast is unchecked, so document must come from NewDocument and not be null.
  return static_cast<const StandinDocument*>(document)->protection;
}
void SetProtectionResults(QORDocument* document, ProtectionResults results) {
  // Interfaces already handed out follow the change, because they read the document's results at
  // each call.
  static_cast<StandinDocument*>(document)->results = results;
}
int ProtectionSetterCalls(const QORDocument* document) {
  return static_cast<const StandinDocument*>(document)->setterCalls;
}

QORBaseUnknown* NewObject(std::optional<std::string> alias) {
  return new AliasedObject(std::move(alias));
}

void SetSessionPresent(bool present) { Modeler().sessionPresent = present; }
void SetReporterPresent(bool present) { Modeler().reporterPresent = present; }
void SetReporterGivesErrorInterface(bool gives) { Modeler().reporterGivesError = gives; }
void SetReporterAddResult(long result) { Modeler().reporterAddResult = result; }

// Copies the records, oldest first, so the list itself outlives a reset.
std::vector<ReportedError> ReportedErrors() {
  std::vector<ReportedError> list;
  for (const auto& e : Modeler().errors) list.push_back(e->record);
  return list;
}

}  // namespace control
}  // namespace qorhost
