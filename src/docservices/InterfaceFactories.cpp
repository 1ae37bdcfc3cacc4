// Creating the host's export and part-service objects by late type and handing out
// their interfaces: the caller's interfaces are the only hold left on the new object.
#include "InterfaceHolder.h"
#include "QORInterfaces.h"
#include "QORObjectModeler.h"
#include "QORVriIntServices.h"

namespace {

// A new object of lateType with one reference for its creator; null on exhaustion.
QORObject* NewObjectOfLateType(const char* lateType) {
  // The class allocation gives null instead of throwing; the object is then not built.
  // A constructor that throws gives the memory back before the exception goes on.
  return new QORObject(lateType, nullptr);
}

template <typename First, typename Second>
HRESULT TwoInterfaces(const char* lateType, const IID& firstIid, First*& first,
                      const IID& secondIid, Second*& second) {
  qorvri::InterfaceHolder<QORObject> object(NewObjectOfLateType(lateType));
  if (!object) return E_FAIL;

  HRESULT result = object->QueryInterface(firstIid, reinterpret_cast<void**>(&first));
  if (SUCCEEDED(result)) {
    result = object->QueryInterface(secondIid, reinterpret_cast<void**>(&second));
    if (FAILED(result)) {
      // Half a pair is of no use to the caller.
      qorvri::TakeBack(first);
    }
  }
  return result;  // the creator's reference goes with the holder
}

template <typename First, typename Second>
HRESULT GetTwoInterfaces(const char* lateType, const IID& firstIid, First*& first,
                         const IID& secondIid, Second*& second) {
  first = nullptr;
  second = nullptr;
  try {
    return TwoInterfaces(lateType, firstIid, first, secondIid, second);
  } catch (...) {
    // Out of memory or a failing host: the object goes with its holder, and what was
    // handed out is taken back.
    qorvri::TakeBack(first);
    qorvri::TakeBack(second);
    return E_FAIL;
  }
}

}  // namespace

long QORVriIntServices::GetExportProdInterfaces(QORIProdGenerationInit*& generationInit,
                                                QORIExportProductStructure*& exportStructure) {
  return GetTwoInterfaces("VrdPSGenerator", IID_QORIProdGenerationInit, generationInit,
                          IID_QORIExportProductStructure, exportStructure);
}

long QORVriIntServices::GetExportXMLInterfaces(QORIQMXPersistent*& persistent,
                                               QORIExportProductStructure*& exportStructure) {
  return GetTwoInterfaces("VrdXMLFactory", IID_QORIQMXPersistent, persistent,
                          IID_QORIExportProductStructure, exportStructure);
}

long QORVriIntServices::GetPartServicesInterf(QORIVrdPartServices*& partServices) {
  partServices = nullptr;
  try {
    qorvri::InterfaceHolder<QORObject> object(NewObjectOfLateType("VrdPartServices"));
    if (!object) return E_FAIL;
    return object->QueryInterface(IID_QORIVrdPartServices, reinterpret_cast<void**>(&partServices));
  } catch (...) {
    qorvri::TakeBack(partServices);
    return E_FAIL;
  }
}
