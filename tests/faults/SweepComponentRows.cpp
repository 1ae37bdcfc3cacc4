// The sweep's rows for the members that work with the host's components: protection,
// error reporting, the three interface factories, the project-flag factory and every
// operation of its adapter, and the marker.
#include <memory>
#include <optional>
#include <string>

#include "ExportImplementations.h"
#include "HeapSweep.h"
#include "QORHostControl.h"
#include "QORInterfaces.h"
#include "QORObjectModeler.h"
#include "QORVriIntServices.h"
#include "QORVriToolsExport.h"
#include "StalePointer.h"

namespace qorvri::test::sweep {
namespace {

namespace control = qorhost::control;

// Host objects and interfaces the library handed out, released on every path.
struct Releaser {
  void operator()(QORBaseUnknown* p) const {
    if (p != nullptr) p->Release();
  }
};
using Held = std::unique_ptr<QORBaseUnknown, Releaser>;

// A problem found earlier is kept, since the count is read only when the outcome is not already
// kWrong. The count covers the whole host, so a row must give up its own objects before it comes
// here.
Outcome NoInterfaceLeft(Outcome outcome) {
  if (outcome.kind != Outcome::kWrong && control::LiveInterfaces() != 0)
    return Wrong("a host interface is still held");
  return outcome;
}

// From is the protection the document starts with and To the one Change has to leave. They differ
// in both uses (0 to 1 for locking, 1 to 0 for unlocking), so an S_OK from a call that did nothing
// is found out.
template <int32_t From, int32_t To, long (*Change)(QORDocument*)>
Outcome ProtectionRow() {
  // Both host settings are made anew in each step, before the counted call, so the row does not
  // depend on what an earlier row left in the host.
  control::SetLockQORPart(1);
  control::SetTranslatorMode(0);
  QORDocument* document = control::NewDocument(From);
  const long hr = Armed([&] { return Change(document); });
  // Read while the row still holds its reference; after Release the document may be gone.
  const int32_t now = control::DocumentProtection(document);
  document->Release();
  // Only S_OK itself counts as success. Another success code, such as S_FALSE, falls through to
  // the last return and is wrong there, because FAILED is false for it.
  if (hr == S_OK) return NoInterfaceLeft(Judge(now == To, false, "S_OK, but not changed"));
  // E_FAIL, or the host's own failure passed through (its protection interface could
  // not be made).
  return NoInterfaceLeft(Judge(false, FAILED(hr), "neither S_OK nor a failure"));
}

Outcome RunLock() { return ProtectionRow<0, 1, &QORVriIntServices::LockQORPart>(); }
Outcome RunUnlock() { return ProtectionRow<1, 0, &QORVriIntServices::UnlockQORPart>(); }

Outcome RunAddErrorToReport() {
  // At 37 characters this is longer than the buffer that common std::string implementations keep
  // inside the object, so a copy of it in a std::string needs the heap.
  const std::string alias = "alias of the housing part in the tree";
  Held object(control::NewObject(alias));
  // The host's list may already hold errors of earlier steps, so the row compares with this count
  // plus one instead of expecting a list of one.
  const size_t before = control::ReportedErrors().size();
  QORError* error = Armed([&] {
    return QORVriIntServices::AddErrorToReport("the housing could not be translated", object.get(),
                                               "second line of the message");
  });
  const auto errors = control::ReportedErrors();
  // Given up before any of the returns, so that NoInterfaceLeft does not count what the row itself
  // holds.
  object.reset();
  if (error == nullptr) return NoInterfaceLeft(Failed());
  // Whether the object has an alias only its interface pointer tells: when the host
  // cannot hand that out, the error is added without one.
  const bool named =
      !errors.empty() && (errors.back().alias == alias || errors.back().alias.empty());
  // The size is tested first: before + 1 is at least 1, so back() is reached only on a list that
  // has an entry. The error handed out must be the very object that was added last, not merely an
  // equal one.
  return NoInterfaceLeft(Judge(errors.size() == before + 1 && errors.back().error == error && named,
                               false, "an error handed out that is not the one added"));
}

// Judges the outputs as the factory left them and gives up the references it handed out. With pair
// false only first is required, and the caller passes null for second.
Outcome CheckFactory(long hr, QORBaseUnknown* first, QORBaseUnknown* second, bool pair) {
  Outcome outcome = Succeeded();
  // After a failure both outputs must be null; one still holding the stale value counts as handed
  // out.
  if (FAILED(hr)) {
    outcome = Judge(false, first == nullptr && second == nullptr,
                    "a failure that handed out an interface");
  } else if (hr != S_OK || first == nullptr || (pair && second == nullptr)) {
    outcome = Wrong("success without the interfaces");
  }
  // Released after a failure too, so that a wrong result does not leave objects to the next step.
  // The stale value is left out because a call through it would crash. The comparison relies on
  // the conversion to QORBaseUnknown not moving the pointer.
  if (first != nullptr && first != Stale<QORBaseUnknown>()) first->Release();
  if (second != nullptr && second != Stale<QORBaseUnknown>()) second->Release();
  // Looked at after a failure as well, which shows an object that was created before the failing
  // step and then not destroyed.
  if (outcome.kind != Outcome::kWrong && control::LiveObjects() != 0)
    outcome = Wrong("the new object is still alive");
  return outcome;
}

Outcome RunExportProd() {
  // Done ahead of Armed, so that the allocations of the registration are not among those made to
  // fail.
  RegisterExportImplementations();
  QORIProdGenerationInit* init = Stale<QORIProdGenerationInit>();
  QORIExportProductStructure* structure = Stale<QORIExportProductStructure>();
  const long hr =
      Armed([&] { return QORVriIntServices::GetExportProdInterfaces(init, structure); });
  return CheckFactory(hr, init, structure, true);
}

Outcome RunExportXML() {
  RegisterExportImplementations();
  QORIQMXPersistent* persistent = Stale<QORIQMXPersistent>();
  QORIExportProductStructure* structure = Stale<QORIExportProductStructure>();
  const long hr =
      Armed([&] { return QORVriIntServices::GetExportXMLInterfaces(persistent, structure); });
  return CheckFactory(hr, persistent, structure, true);
}

Outcome RunPartServices() {
  RegisterExportImplementations();
  QORIVrdPartServices* services = Stale<QORIVrdPartServices>();
  const long hr = Armed([&] { return QORVriIntServices::GetPartServicesInterf(services); });
  return CheckFactory(hr, services, nullptr, false);
}

// No failure is accepted here: the marker has to be 1 whichever allocation is set to fail.
Outcome RunMarker() {
  const int marker = Armed([] { return ORVANE_QPL2_INTERNAL_QORVriTools(); });
  return Judge(marker == 1, false, "the marker is not 1");
}

// The data container the host hands the factory, and an adapter made for it outside
// the counted call.
struct AdapterSetting {
  // The context is switched before MakeAdapter can run, so the adapter is made and used under the
  // same setting.
  explicit AdapterSetting(bool context) {
    control::SetTieContextEnabled(context);
    container.reset(control::NewObject(std::nullopt));
  }
  // The adapter goes first because it holds a reference to the container. Both are gone before the
  // context is switched off for the rows that follow.
  ~AdapterSetting() {
    adapter.reset();
    container.reset();
    control::SetTieContextEnabled(false);
  }
  // Called outside Armed, so false means a fault of the setting and not of the step. A row has to
  // check it before it uses adapter or Flag().
  bool MakeAdapter() {
    adapter.reset(CreateTIEQORIProjectFlagQORCrossmodContProjFlag(container.get(), nullptr));
    return adapter != nullptr;
  }
  // The adapter is the interface: it derives from QORIProjectFlag.
  QORIProjectFlag* Flag() const { return static_cast<QORIProjectFlag*>(adapter.get()); }
  Held container;
  Held adapter;
};

Outcome RunProjectFlagFactory() {
  AdapterSetting setting(false);
  QORBaseUnknown* adapter = Armed([&] {
    return CreateTIEQORIProjectFlagQORCrossmodContProjFlag(setting.container.get(), nullptr);
  });
  // The one reference is the setting's own. A count of 2 would mean that the failed factory kept
  // the container.
  if (adapter == nullptr)
    return Judge(false, setting.container->GetRefCount() == 1, "null, but the container is held");
  // Owned from here on, so the early return below releases the adapter too.
  setting.adapter.reset(adapter);
  if (adapter->GetRefCount() != 1) return Wrong("a new adapter holds more than one reference");
  setting.adapter.reset();
  // With the adapter destroyed, the container must be back at the setting's single reference.
  return Judge(setting.container->GetRefCount() == 1, false, "the container is still held");
}

// Both choices are template arguments, so each instantiation is a function without parameters that
// the Run functions below can simply call.
template <bool Context, QORListValQORUnicodeString* (QORIProjectFlag::*Operation)()>
Outcome FlagRow() {
  AdapterSetting setting(Context);
  if (!setting.MakeAdapter()) return Wrong("no adapter could be made outside the sweep");
  void* const slot = control::TieContextSlot();
  QORIProjectFlag* flag = setting.Flag();
  std::unique_ptr<QORListValQORUnicodeString> list(Armed([&] { return (flag->*Operation)(); }));
  // Tested before the null check, so a call that failed must have put the slot back as well.
  if (control::TieContextSlot() != slot) return Wrong("the stack context was not restored");
  if (list == nullptr) return Failed();
  return Judge(TextsOf(*list) == std::vector<std::string>{"Crossmod RVX7"}, false,
               "a list other than the one entry \"Crossmod RVX7\"");
}

Outcome RunGetProjectFlag() { return FlagRow<false, &QORIProjectFlag::GetProjectFlag>(); }
Outcome RunGetProjectFlagList() { return FlagRow<false, &QORIProjectFlag::GetProjectFlagList>(); }
Outcome RunGetProjectFlagInContext() { return FlagRow<true, &QORIProjectFlag::GetProjectFlag>(); }
Outcome RunGetProjectFlagListInContext() {
  return FlagRow<true, &QORIProjectFlag::GetProjectFlagList>();
}

Outcome RunAdapterQueryInterface() {
  AdapterSetting setting(false);
  if (!setting.MakeAdapter()) return Wrong("no adapter could be made outside the sweep");
  void* out = Stale<void>();
  const long hr = Armed([&] { return setting.adapter->QueryInterface(IID_QORIProjectFlag, &out); });
  if (SUCCEEDED(hr)) {
    if (out == nullptr || out == Stale<void>()) return Wrong("success without the interface");
    // Gives back the reference QueryInterface added. Otherwise the adapter would outlive the
    // setting and keep the container alive.
    static_cast<QORBaseUnknown*>(out)->Release();
    return Succeeded();
  }
  return Judge(false, out == nullptr, "a failure with the interface pointer not null");
}

// The result is checked against GetRefCount. On a new adapter a success goes from 1 to 2 and
// returns 2; a failure stays at 1 and returns 1.
Outcome RunAdapterAddRef() {
  AdapterSetting setting(false);
  if (!setting.MakeAdapter()) return Wrong("no adapter could be made outside the sweep");
  const int32_t before = setting.adapter->GetRefCount();
  const unsigned long count = Armed([&] { return setting.adapter->AddRef(); });
  const int32_t after = setting.adapter->GetRefCount();
  if (after == before + 1) {
    // The added reference is dropped at once, leaving the setting's own for its destructor.
    setting.adapter->Release();
    return Judge(count == static_cast<unsigned long>(after), false, "not the new count");
  }
  return Judge(false, after == before && count == static_cast<unsigned long>(before),
               "the count is neither one more nor the same");
}

// With last false a second reference is added first, so the counted Release goes from 2 to 1. With
// last true it goes from 1 to 0 and runs the destructor under the fault.
Outcome ReleaseRow(bool last) {
  AdapterSetting setting(false);
  if (!setting.MakeAdapter()) return Wrong("no adapter could be made outside the sweep");
  if (!last) setting.adapter->AddRef();
  // The setting gives up ownership, because the counted Release may destroy the adapter and the
  // setting's destructor would then release it a second time.
  QORBaseUnknown* adapter = setting.adapter.release();
  const unsigned long count = Armed([&] { return adapter->Release(); });
  if (count == (last ? 0u : 1u)) {
    // Drops the remaining reference, so that in both cases the adapter is gone when the
    // container's count is read.
    if (!last) adapter->Release();
    return Judge(setting.container->GetRefCount() == 1, false, "the container is still held");
  }
  // A Release that failed keeps the adapter; it is released again without the fault.
  adapter->Release();
  // With last false both references are still there after the failure, so two releases are needed.
  if (!last) adapter->Release();
  return Failed();
}

Outcome RunAdapterRelease() { return ReleaseRow(false); }
Outcome RunAdapterLastRelease() { return ReleaseRow(true); }

template <class Call>
Outcome DispatchRow(Call call) {
  AdapterSetting setting(false);
  if (!setting.MakeAdapter()) return Wrong("no adapter could be made outside the sweep");
  // The host is told to answer with a code other than E_FAIL, so that its own answer passed on can
  // be told from a failure of the adapter.
  control::SetTieDispatchResult(E_NOTIMPL);
  const long hr = Armed([&] { return call(setting.adapter.get()); });
  return Judge(hr == E_NOTIMPL, hr == E_FAIL, "neither the host's result nor E_FAIL");
}

Outcome RunGetTypeInfoCount() {
  return DispatchRow([](QORBaseUnknown* a) {
    UINT count = 0;
    return a->GetTypeInfoCount(&count);
  });
}
// As in the other dispatch rows, only the result code is judged; what the call writes to its
// output is not looked at.
Outcome RunGetTypeInfo() {
  return DispatchRow([](QORBaseUnknown* a) {
    ITypeInfo* info = nullptr;
    return a->GetTypeInfo(0, 0, &info);
  });
}
Outcome RunGetIDsOfNames() {
  return DispatchRow([](QORBaseUnknown* a) {
    DISPID id = 0;
    return a->GetIDsOfNames(IID_QORIProjectFlag, nullptr, 0, 0, &id);
  });
}
Outcome RunInvoke() {
  return DispatchRow([](QORBaseUnknown* a) {
    return a->Invoke(0, IID_QORIProjectFlag, 0, 0, nullptr, nullptr, nullptr, nullptr);
  });
}

Outcome RunAdapterGetMetaObject() {
  AdapterSetting setting(false);
  if (!setting.MakeAdapter()) return Wrong("no adapter could be made outside the sweep");
  QORMetaClass* meta = Armed([&] { return setting.adapter->GetMetaObject(); });
  if (meta == nullptr) return Failed();
  return Judge(std::string(meta->GetName()) == "QORIProjectFlag", false, "the wrong meta class");
}

}  // namespace

// The text of a row stands in the messages, and SweepFirstCalls may use it to find the row again
// in a new process, so no two rows may share one.
std::vector<Row> ComponentRows() {
  return {
      {"QORVriIntServices::LockQORPart", RunLock},
      {"QORVriIntServices::UnlockQORPart", RunUnlock},
      {"QORVriIntServices::AddErrorToReport", RunAddErrorToReport},
      {"QORVriIntServices::GetExportProdInterfaces", RunExportProd},
      {"QORVriIntServices::GetExportXMLInterfaces", RunExportXML},
      {"QORVriIntServices::GetPartServicesInterf", RunPartServices},
      {"ORVANE_QPL2_INTERNAL_QORVriTools", RunMarker},
      {"CreateTIEQORIProjectFlagQORCrossmodContProjFlag", RunProjectFlagFactory},
      {"adapter QueryInterface", RunAdapterQueryInterface},
      {"adapter AddRef", RunAdapterAddRef},
      {"adapter Release", RunAdapterRelease},
      {"adapter Release of the last reference (destructor)", RunAdapterLastRelease},
      {"adapter GetTypeInfoCount", RunGetTypeInfoCount},
      {"adapter GetTypeInfo", RunGetTypeInfo},
      {"adapter GetIDsOfNames", RunGetIDsOfNames},
      {"adapter Invoke", RunInvoke},
      {"adapter GetMetaObject", RunAdapterGetMetaObject},
      {"adapter GetProjectFlag", RunGetProjectFlag},
      {"adapter GetProjectFlagList", RunGetProjectFlagList},
      {"adapter GetProjectFlag in an adapter context", RunGetProjectFlagInContext},
      {"adapter GetProjectFlagList in an adapter context", RunGetProjectFlagListInContext},
  };
}

}  // namespace qorvri::test::sweep
