// Adding an error to the current session's reporter, named by the alias of the object
// it concerns.
#include "InterfaceHolder.h"
#include "NoThrow.h"
#include "QORObjectModeler.h"
#include "QORVriIntServices.h"

namespace {

QORError* AddErrorToSession(const char* text, QORBaseUnknown* object, const char* secondText) {
  QORSession* session = QORSession::GetPtrSession();
  if (session == nullptr) return nullptr;

  qorvri::InterfaceHolder<QORIReporter> reporter;
  if (FAILED(session->QueryInterface(IID_QORIReporter, reporter.PutVoid()))) return nullptr;

  QORUnicodeString alias("");
  if (object != nullptr) {
    // Only the pointer tells whether the object has an alias.
    qorvri::InterfaceHolder<QORIAlias> aliasInterface;
    object->QueryInterface(IID_QORIAlias, aliasInterface.PutVoid());
    if (aliasInterface) alias = aliasInterface->GetAlias();
  }

  QORError* result = nullptr;
  // The adding operation's result is not looked at: an error interface handed out
  // means the error was added.
  qorvri::InterfaceHolder<QORIError> error;
  reporter->AddError(error.Put(), alias, 0, text, secondText);
  if (error) error->GetError(&result);
  return result;
}

}  // namespace

QORError* QORVriIntServices::AddErrorToReport(const char* text, QORBaseUnknown* object,
                                              const char* secondText) {
  if (text == nullptr) return nullptr;
  // Out of memory or a failing host: every interface obtained has been released.
  return qorvri::NoThrow(nullptr, [&] { return AddErrorToSession(text, object, secondText); });
}
