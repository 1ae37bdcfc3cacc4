// "qorvri copy SRC DST" and "qorvri find PATH [--search-order DIRS]": the library's file
// copy and shape-representation lookup.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "CommandLine.h"
#include "Commands.h"
#include "ErrorText.h"
#include "HostSettings.h"
#include "InputFile.h"
#include "QORVriIntServices.h"
#include "StatusText.h"
#include "SystemText.h"

#if defined(_WIN32)
#  include <io.h>
#else
#  include <unistd.h>
#endif

namespace qorvri::tool {

namespace {

// Whether this user may write to a file or into a folder; errno says why not.
bool Writable(const std::filesystem::path& path) {
#if defined(_WIN32)
  return _waccess(path.c_str(), 2) == 0;
#else
  return access(path.c_str(), W_OK) == 0;
#endif
}

// The system path to look at for a path as given: what the host resolved it to, and
// how a message names it ("PARTS\a.txt (/real/a.txt)" when the two differ).
struct Looked {
  std::string path, shown;
};
Looked LookAt(const std::string& given, const std::string& resolved) {
  return {resolved, resolved == given ? given : given + " (" + resolved + ")"};
}

// Why a copy failed, in the system's words, with the path they are about: the tool
// asks the system what the host's copy met, without writing anything itself. With DL
// names the host copies between the paths it resolves the two to, so those are the
// ones looked at.
std::string CopyFailure(const std::string& source, const std::string& target) {
  if (source.empty()) return "the source path is empty";
  if (target.empty()) return "the target path is empty";
  const std::optional<std::string> resolvedSource = LibraryPath(source);
  if (!resolvedSource) return source + ": the host resolves it to no path";
  const std::optional<std::string> resolvedTarget = LibraryPath(target);
  if (!resolvedTarget) return target + ": the host resolves it to no path";
  const Looked from = LookAt(source, *resolvedSource);
  const Looked into = LookAt(target, *resolvedTarget);
  std::error_code error;
  // Before the open: a folder opens on some systems and is refused as no access on others.
  if (std::filesystem::is_directory(PathOf(from.path), error))
    return from.shown + ": cannot read: it is a folder";
  // The host copies disk files only; a device is not opened here either (a serial line
  // may never answer). The reason names the device, not a write that never was.
  if (!DeviceRefusal(from.path).empty())
    return from.shown + ": cannot read: a device, not a disk file";
  if (!OpenFile(from.path, "rb"))
    return from.shown + ": cannot open: " + qorvri::platform::ErrorText(errno).c_str();
  const std::filesystem::path to = PathOf(into.path);
  if (std::filesystem::is_directory(to, error))
    return into.shown + ": cannot write: it is a folder";
  if (!DeviceRefusal(into.path).empty())
    return into.shown + ": cannot write: a device, not a disk file";
  if (std::filesystem::exists(to, error) && !std::filesystem::is_regular_file(to, error))
    return into.shown + ": cannot write: not a disk file (a named pipe or socket)";
  if (std::filesystem::exists(to, error)) {
    if (!Writable(to))
      return into.shown + ": cannot write: " + qorvri::platform::ErrorText(errno).c_str();
  } else {
    std::filesystem::path folder = to.parent_path();
    if (folder.empty()) folder = ".";
    if (!Writable(folder))
      return into.shown + ": cannot create: " + Utf8Of(folder) + ": " +
             qorvri::platform::ErrorText(errno).c_str();
  }
  return source + ": not copied to " + target +
         ": the host's copy failed (a path that cannot be resolved, or a failed write)";
}

}  // namespace

int RunCopy(const Arguments& args, Report& report) {
  const ParsedArguments parsed = ParseArguments(args, {}, {});
  if (!parsed.error.empty()) return UsageError(report, parsed.error);
  if (parsed.positional.size() != 2) return UsageError(report, "copy wants SRC and DST");
  const std::string& source = parsed.positional[0];
  const std::string& target = parsed.positional[1];
  report.Set("source", source);
  report.Set("target", target);
  const long result = QORVriIntServices::CopyFileW(source.c_str(), target.c_str());
  SetResult(report, "result", result);
  if (result < 0) {
    report.Set("message", CopyFailure(source, target));
    return kExitFailedResult;
  }
  // A success is either a copy or the host's word that both already are the same file.
  report.Set("meaning", "the target holds the source's bytes");
  return kExitSuccess;
}

int RunFind(const Arguments& args, Report& report) {
  const ParsedArguments parsed = ParseArguments(args, {}, {"--search-order"});
  if (!parsed.error.empty()) return UsageError(report, parsed.error);
  if (parsed.positional.size() != 1) return UsageError(report, "find wants one PATH");
  const QORUnicodeString path = parsed.positional[0].c_str();
  const std::string* order = parsed.Last("--search-order");
  QORUnicodeString searchOrder = order != nullptr ? order->c_str() : "";
  QORUnicodeString found;
  const long result =
      QORVriIntServices::FindShapeRepPath(path, found, order != nullptr ? &searchOrder : nullptr);
  report.Set("path", parsed.positional[0]);
  // An empty order is none: the library then tests the path itself, as without one.
  const bool searched = order != nullptr && !order->empty();
  if (order == nullptr) {
    report.Set("search_order", Value());
  } else if (!searched) {
    report.Set("search_order", Value::Array());
  } else {
    // The host reads the order as ;-separated folders: shown as the list it reads.
    report.BeginList("search_order");
    std::size_t begin = 0;
    for (;;) {
      const std::size_t end = order->find(';', begin);
      report.Item(order->substr(begin, end == std::string::npos ? end : end - begin));
      if (end == std::string::npos) break;
      begin = end + 1;
    }
    report.EndList();
  }
  SetResult(report, "result", result);
  report.Set("found", found.ConvertToChar());
  if (result < 0)
    report.Set("meaning", searched ? "not found in the search order or in the host's storage"
                                   : "not a file, and not found in the host's storage");
  return result >= 0 ? kExitSuccess : kExitFailedResult;
}

}  // namespace qorvri::tool
