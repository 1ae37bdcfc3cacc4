// "qorvri extprops NAME=VALUE..." or "--from FILE" (one pair a line, name and value
// apart by a tab or '='; "-": standard input): writes the external properties file and
// prints its path.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "CommandLine.h"
#include "Commands.h"
#include "Diagnosis.h"
#include "ErrorText.h"
#include "HostSettings.h"
#include "InputFile.h"
#include "QORHostFiles.h"
#include "QORMisc.h"
#include "RetryingIo.h"
#include "StatusText.h"
#include "SystemText.h"
#include "Utf8.h"
#include "Value.h"

namespace qorvri::tool {

namespace {

// A pair is split at its first tab when it has one (a line of FILE), else at its first
// '='.
bool SplitPair(const std::string& text, std::string& name, std::string& value) {
  size_t at = text.find('\t');
  if (at == std::string::npos) at = text.find('=');
  if (at == std::string::npos) return false;
  name = text.substr(0, at);
  value = text.substr(at + 1);
  return true;
}

// The file holds a tab between a name and its value and a line end after it, neither
// escaped: a name or value holding one would be read back as another pair. A NUL byte
// (possible in a line of FILE) would end the library's narrow text there, and the rest
// of the name or value would be lost. What it holds, for the message; "" when the text
// can be stored.
const char* Unstorable(const std::string& text) {
  if (text.find('\t') != std::string::npos) return "a tab";
  if (text.find_first_of("\r\n") != std::string::npos) return "a line end";
  if (text.find('\0') != std::string::npos) return "a NUL byte";
  return "";
}

// The whole of FILE ("-": standard input); false with error set, in the system's
// words, when it cannot be opened or read.
bool ReadWhole(const std::string& path, std::string& text, std::string& error) {
  // A device may never end (a serial line, /dev/zero): it is not read.
  if (const std::string refusal = DeviceRefusal(path); !refusal.empty()) {
    error = FileProblem(path, refusal);
    return false;
  }
  // The null device is an empty input, and is not read either.
  if (path == "-" && StdinIsNullDevice()) return true;
  File opened;
  std::FILE* in = stdin;
  if (path != "-") {
    opened = OpenFile(path, "rb");
    if (!opened) {
      error = FileProblem(
          path, std::string("cannot open: ") + qorvri::platform::ErrorText(errno).c_str());
      return false;
    }
    in = opened.get();
  }
  char block[65536];
  errno = 0;
  // An interrupted read goes on; a short one is the end or an error.
  for (std::size_t read; (read = qorvri::platform::ReadFully(in, block, sizeof block)) > 0;) {
    text.append(block, read);
    if (read < sizeof block) break;
  }
  if (std::ferror(in) != 0) {
    error = FileProblem(path,
                        "cannot read: " + (errno != 0 ? qorvri::platform::ErrorText(errno).str()
                                                      : std::string("the system gives no reason")));
    return false;
  }
  return true;
}

// Why the file could not be written, as far as the tool can tell without writing it.
// written is where the library wrote: the made path, or with DL names what the host
// resolved it to (nothing when it resolved it to no path); folder the folder it came
// from, as the user gave it.
std::string WriteFailure(int status, int pairs, const std::string& made,
                         const std::optional<std::string>& written, const std::string& folder) {
  if (status == 6) {
    if (pairs == 0) return "nothing to write: no pair was given";
    if (!written) return "the host resolves the path to no path";
    return ExtPropsStatusMeaning(status);
  }
  std::string place = folder.empty() ? "." : folder;
  if (written && *written != made) {
    // The folder the host resolved the path into is the one that matters.
    const std::filesystem::path parent = PathOf(*written).parent_path();
    place = parent.empty() ? "." : Utf8Of(parent);
  }
  std::error_code error;
  const auto state = std::filesystem::status(PathOf(place), error);
  if (error) return "cannot create: " + place + ": " + qorvri::platform::ErrorMessage(error);
  if (!std::filesystem::is_directory(state)) return "cannot create: " + place + " is not a folder";
  if (written && std::filesystem::is_directory(PathOf(*written), error))
    return "cannot create: it is a folder";
  return "cannot create, write or close the file";
}

}  // namespace

int RunExtProps(const Arguments& args, Report& report) {
  const ParsedArguments parsed = ParseArguments(args, {}, {"--from"});
  if (!parsed.error.empty()) return UsageError(report, parsed.error);
  const std::string* from = parsed.Last("--from");
  if (from != nullptr && !parsed.positional.empty())
    return UsageError(report, "extprops takes NAME=VALUE pairs or --from FILE, not both");

  QORListValQORUnicodeString names, values;
  std::string name, value;
  if (from != nullptr) {
    std::string text, error;
    if (!ReadWhole(*from, text, error)) {
      report.Set("message", error);
      report.MarkProblem();
      return kExitCannotRead;
    }
    int number = 0;
    // A UTF-8 byte-order mark (Notepad saves one) tells the encoding; it is no part of
    // the first name, which the host would then never match.
    const std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    for (std::size_t begin = start; begin < text.size();) {
      std::size_t end = text.find('\n', begin);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(begin, end - begin);
      begin = end + 1;
      ++number;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty()) continue;
      // A line of FILE that gives no pair is a problem of FILE, in the tool's one form.
      const auto problem = [&](const std::string& reason) {
        report.MarkProblem();
        return UsageError(report, ProblemLine(ShownName(*from), number, 1, "error", reason));
      };
      if (!SplitPair(line, name, value)) return problem("no tab or '=' between name and value");
      for (const std::string* part : {&name, &value})
        if (*Unstorable(*part) != '\0')
          return problem(std::string(part == &name ? "the name" : "the value") + " holds " +
                         Unstorable(*part) + ", which the file cannot hold inside a name or value");
      names.Append(name.c_str());
      values.Append(value.c_str());
    }
  } else {
    for (const std::string& pair : parsed.positional) {
      // Never split at a tab here: the pair is NAME=VALUE, and a tab in either would
      // come back from the file as a different name and value.
      if (*Unstorable(pair) != '\0') {
        std::string shown;
        AppendJsonString(shown, pair);  // the tab as \t
        return UsageError(report, shown + " holds " + Unstorable(pair) +
                                      ", which the file cannot hold inside a name or value");
      }
      const size_t at = pair.find('=');
      if (at == std::string::npos) return UsageError(report, "\"" + pair + "\" is not NAME=VALUE");
      names.Append(pair.substr(0, at).c_str());
      values.Append(pair.substr(at + 1).c_str());
    }
  }

  // Where the library will write, found as it finds it, to say so before and after.
  const char* host = QORGetTempDirectory();
  const char* variable = host == nullptr ? QORGetEnv("QORTemp") : nullptr;
  const std::string folder = host != nullptr ? host : variable != nullptr ? variable : "";
  char made[QOR_MAX_PATH];
  // A folder too long for the host's paths gives no path ("") and a failed result; the
  // library then tries to open "" and fails.
  const bool madeOne =
      QORMakePath(folder.empty() ? nullptr : folder.c_str(), "ExternalProperties.txt", made) >= 0;
  // With DL names the library writes where the host resolves the made path to: that
  // file is the one replaced, and the one the absolute path names.
  const std::optional<std::string> written = LibraryPath(made);
  std::error_code ignored;
  const bool existed = written && std::filesystem::exists(PathOf(*written), ignored);

  QORUnicodeString path;
  const int status = QORMisc::CreateExtPropFile(names, values, path);
  report.Set("status", status);
  report.Set("pairs", names.Size());
  report.Set("folder_from", host != nullptr       ? "the host's temporary directory"
                            : variable != nullptr ? "QORTemp"
                                                  : "neither (the current folder)");
  if (status == 0) {
    report.Set("path", path.ConvertToChar());
    const std::filesystem::path absolute =
        std::filesystem::absolute(PathOf(written ? *written : made), ignored);
    report.Set("absolute_path", Utf8Of(absolute));
    // QORTemp set to nothing is taken as it is, and gives no folder either.
    if (folder.empty())
      report.Set("note", std::string(variable != nullptr
                                         ? "the host has no temporary directory and QORTemp is "
                                           "empty"
                                         : "neither the host's temporary directory nor QORTemp "
                                           "is set") +
                             ": the file went to the current folder");
    report.Set("replaced", existed);
    return status;
  }
  report.Set("path", "");
  report.Set("tried", made);
  if (!madeOne && names.Size() > 0)
    report.Set("message", folder + ": no path for ExternalProperties.txt in this folder: it " +
                              "would be longer than the host's paths may be (" +
                              std::to_string(QOR_MAX_PATH - 1) + " bytes)");
  else
    report.Set("message", std::string(made) + ": " +
                              WriteFailure(status, names.Size(), made, written, folder));
  return status;
}

}  // namespace qorvri::tool
