// "qorvri info": the library's version, its marker's answer and the platform.
#include "CommandLine.h"
#include "Commands.h"
#include "QORVriToolsExport.h"

#ifndef QORVRI_VERSION
#  error "QORVRI_VERSION must be defined by the build"
#endif

namespace qorvri::tool {

namespace {

// Reports what the program was built as and whether the library answers as expected. The system
// and processor names are picked by the preprocessor, so they describe the build target and not
// the machine it runs on. RunInfo refuses bad arguments before it calls the library, and fills the
// report before the marker decides the exit status, so a failing run still shows its values.
const char* OperatingSystem() {
#if defined(_WIN32)
  return "Windows";
#elif defined(__linux__)
  return "Linux";
#elif defined(__APPLE__)
  return "macOS";
#else
  return "unknown";
#endif
}

const char* Architecture() {
#if defined(__x86_64__) || defined(_M_X64)
  return "x86_64";
#elif defined(__aarch64__) || defined(_M_ARM64)
  return "aarch64";
#elif defined(__i386__) || defined(_M_IX86)
  return "x86";
#else
  return "unknown";
#endif
}

}  // namespace

int RunInfo(const Arguments& args, Report& report) {
  const ParsedArguments parsed = ParseArguments(args, {}, {});
  if (!parsed.error.empty()) return UsageError(report, parsed.error);
  if (!parsed.positional.empty()) return UsageError(report, "info takes no arguments");
  const int marker = ORVANE_QPL2_INTERNAL_QORVriTools();
  report.Set("version", QORVRI_VERSION);
  report.Set("marker", marker);
  // Pointer size gives the width: 8 bytes make "Linux x86_64, 64-bit".
  report.Set("platform", std::string(OperatingSystem()) + " " + Architecture() + ", " +
                             std::to_string(sizeof(void*) * 8) + "-bit");
  // The marker always answers 1; anything else means a different library was loaded.
  return marker == 1 ? kExitSuccess : kExitFailedResult;
}

}  // namespace qorvri::tool
