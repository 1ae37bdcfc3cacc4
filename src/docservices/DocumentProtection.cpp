// Locking and unlocking part documents against modification through the host's
// protection interface, under this library's application name.
#include <cstdint>

#include "InterfaceHolder.h"
#include "NoThrow.h"
#include "QORHostSettings.h"
#include "QORObjectModeler.h"
#include "QORVriIntServices.h"

namespace {

constexpr int32_t kProtected = 1;
constexpr int32_t kUnprotected = 0;

// Brings the document's protection to target unless it is there already. The query's
// result comes back when nothing needs setting, the setter's otherwise.
HRESULT SetProtectionUnlessAt(QORDocument* document, int32_t target) {
  qorvri::InterfaceHolder<QORIObjectProtection> protection;
  HRESULT result = document->QueryInterface(IID_QORIObjectProtection, protection.PutVoid());
  if (FAILED(result)) return result;

  int32_t current = 0;
  intptr_t ignored = 0;
  result = protection->GetProtection(&current, &ignored);
  if (FAILED(result) || current == target) return result;

  const QORUnicodeString application("Crossm@d Appli");
  const int32_t further = 1;
  return protection->SetProtection(application, &target, &further);
}

}  // namespace

long QORVriIntServices::LockQORPart(QORDocument* document) {
  if (document == nullptr) return E_FAIL;
  // Out of memory or a failing host: the protection interface has been released.
  return qorvri::NoThrow(E_FAIL, [&] {
    QORCrossmodSettings* settings = QORCrossmodSettings::CreateCrossmodSettings();
    if (settings != nullptr && settings->GetTranslatorMode() != 0) return S_OK;
    if (QORVrdDevFlags::LockQORPart() == 0) return S_FALSE;
    return SetProtectionUnlessAt(document, kProtected);
  });
}

long QORVriIntServices::UnlockQORPart(QORDocument* document) {
  if (document == nullptr) return E_FAIL;
  return qorvri::NoThrow(E_FAIL, [&] { return SetProtectionUnlessAt(document, kUnprotected); });
}
