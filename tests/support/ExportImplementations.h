// The host's implementations of the export and part-service interfaces on their late
// types, as the fault tests register them with the stand-in.
#pragma once

#include "QORHostControl.h"
#include "QORInterfaces.h"
#include "QORObjectModeler.h"

namespace qorvri::test {

// The host's implementation of interface I on a late type: it keeps the object it
// extends alive while it lives.
template <class I>
class Implementation : public I {
 public:
  Implementation(QORBaseUnknown* object, const IID& iid) : _object(object), _iid(iid) {
    _object->AddRef();
  }
  ~Implementation() override { _object->Release(); }
  HRESULT STDMETHODCALLTYPE QueryInterface(const GUID& iid, void** out) override {
    if (out == nullptr) return E_INVALIDARG;
    *out = nullptr;
    if (!IsEqualGUID(iid, _iid)) return QORBaseUnknown::QueryInterface(iid, out);
    *out = static_cast<I*>(this);
    this->AddRef();
    return S_OK;
  }
  using QORBaseUnknown::QueryInterface;

 private:
  QORBaseUnknown* _object;
  const IID& _iid;
};

template <class I, const IID* iid>
QORBaseUnknown* MakeImplementation(QORBaseUnknown* object, QORBaseUnknown*) {
  return new Implementation<I>(object, *iid);  // may throw: the host's own allocation
}

// The factories the three interface factories of the library reach through the host.
inline void RegisterExportImplementations() {
  namespace control = qorhost::control;
  control::RegisterFactory(
      "VrdPSGenerator", IID_QORIProdGenerationInit,
      &MakeImplementation<QORIProdGenerationInit, &IID_QORIProdGenerationInit>);
  control::RegisterFactory(
      "VrdPSGenerator", IID_QORIExportProductStructure,
      &MakeImplementation<QORIExportProductStructure, &IID_QORIExportProductStructure>);
  control::RegisterFactory("VrdXMLFactory", IID_QORIQMXPersistent,
                           &MakeImplementation<QORIQMXPersistent, &IID_QORIQMXPersistent>);
  control::RegisterFactory(
      "VrdXMLFactory", IID_QORIExportProductStructure,
      &MakeImplementation<QORIExportProductStructure, &IID_QORIExportProductStructure>);
  control::RegisterFactory("VrdPartServices", IID_QORIVrdPartServices,
                           &MakeImplementation<QORIVrdPartServices, &IID_QORIVrdPartServices>);
}

}  // namespace qorvri::test
