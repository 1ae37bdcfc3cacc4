// "qorvri flag": asks a data container for the project-flag interface through the host's
// interface dictionary, which works only when the library's registration at load did.
#include <memory>

#include "CommandLine.h"
#include "Commands.h"
#include "QORInterfaces.h"
#include "QORObjectModeler.h"
#include "StatusText.h"

namespace qorvri::tool {

namespace {

constexpr const char* kLateType = "CrossmodDataCont";

// Releases a component's reference on every path.
struct Released {
  void operator()(QORBaseUnknown* component) const {
    if (component != nullptr) component->Release();
  }
};

Value FlagList(QORListValQORUnicodeString* list) {
  if (list == nullptr) return Value();
  Value entries = Value::Array();
  for (int i = 1; i <= list->Size(); ++i) entries.Push((*list)[i].ConvertToChar());
  return entries;
}

}  // namespace

int RunFlag(const Arguments& args, Report& report) {
  const ParsedArguments parsed = ParseArguments(args, {}, {});
  if (!parsed.error.empty()) return UsageError(report, parsed.error);
  if (!parsed.positional.empty()) return UsageError(report, "flag takes no arguments");
  report.Set("late_type", kLateType);
  report.Set("interface", "QORIProjectFlag");

  std::unique_ptr<QORObject, Released> container(new QORObject(kLateType, nullptr));
  if (!container) {
    report.Set("result", "out of memory");
    return kExitFailedResult;
  }
  QORIProjectFlag* raw = nullptr;
  const long result =
      container->QueryInterface(IID_QORIProjectFlag, reinterpret_cast<void**>(&raw));
  std::unique_ptr<QORIProjectFlag, Released> flag(raw);
  SetResult(report, "result", result);
  if (result < 0 || !flag) {
    report.Set("meaning",
               "the data container does not answer the interface: the library's "
               "registration at load did not take place");
    return kExitFailedResult;
  }
  // Both operations hand the caller a new list of its own.
  const std::unique_ptr<QORListValQORUnicodeString> first(flag->GetProjectFlag());
  const std::unique_ptr<QORListValQORUnicodeString> second(flag->GetProjectFlagList());
  report.Set("flag", FlagList(first.get()));
  report.Set("flag_list", FlagList(second.get()));
  return first && second ? kExitSuccess : kExitFailedResult;
}

}  // namespace qorvri::tool
