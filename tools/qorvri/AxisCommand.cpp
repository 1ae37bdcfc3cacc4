// "qorvri axis FILE [--names] [--svg OUT.svg] [--view VIEW] [--html OUT.html]": the axis
// records of an axis-system file, their names, a picture of them ("--svg -": the picture
// on standard output) and an interactive page.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "AxisPage.h"
#include "AxisSvg.h"
#include "CommandLine.h"
#include "Commands.h"
#include "Diagnosis.h"
#include "ErrorText.h"
#include "HostSettings.h"
#include "InputFile.h"
#include "QORMisc.h"
#include "QORVriToolsStatus.h"
#include "RetryingIo.h"
#include "StatusText.h"
#include "SystemText.h"

namespace qorvri::tool {

namespace {

// The records the reader hands out belong to the caller, who releases them as arrays.
struct AxisRecords {
  QORRawCollPV list;
  int count = 0;
  ~AxisRecords() {
    for (int i = 1; i <= count && i <= list.Size(); ++i) delete[] static_cast<double*>(list[i]);
  }
};

bool WriteFile(const std::string& path, const std::string& text, std::string& error) {
  File file = OpenFile(path, "wb");
  if (!file) {
    error = path + ": cannot create: " + qorvri::platform::ErrorText(errno).c_str();
    return false;
  }
  const bool written = qorvri::platform::WriteAll(file.get(), text.data(), text.size());
  const int writeError = errno;
  const bool closed = qorvri::platform::CloseStream(file.release());
  if (!written || !closed) {
    error = path +
            ": cannot write: " + qorvri::platform::ErrorText(written ? errno : writeError).c_str();
    return false;
  }
  return true;
}

// Whether two paths name one existing file.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return std::filesystem::equivalent(PathOf(a), PathOf(b), error) && !error;
}

}  // namespace

int RunAxis(const Arguments& args, Report& report) {
  const ParsedArguments parsed = ParseArguments(args, {"--names"}, {"--svg", "--view", "--html"});
  if (!parsed.error.empty()) return UsageError(report, parsed.error);
  if (parsed.positional.size() != 1) return UsageError(report, "axis wants one FILE");
  const std::string* svg = parsed.Last("--svg");
  const std::string* html = parsed.Last("--html");
  AxisPicture picture;
  if (const std::string* view = parsed.Last("--view"); view != nullptr) {
    if (!ParseAxisView(*view, picture.view))
      return UsageError(report,
                        "--view " + *view + ": the views are dimetric, top, front and right");
    if (svg == nullptr) return UsageError(report, "--view needs --svg");
  }
  const bool svgToOutput = svg != nullptr && *svg == "-";
  if (svgToOutput && report.json())
    return UsageError(report,
                      "--svg - writes the picture to standard output, where --json writes the "
                      "report: give the picture a file name");
  // The picture is written where it is named; the library reads the input where the
  // host resolves it to (DL names), so both names of the input are compared.
  const std::optional<std::string> read = LibraryPath(parsed.positional[0]);
  for (const auto& [option, out] :
       {std::pair{"--svg", svgToOutput ? nullptr : svg}, std::pair{"--html", html}})
    if (out != nullptr && (SameFile(*out, parsed.positional[0]) || (read && SameFile(*out, *read))))
      return UsageError(
          report, std::string(option) + " " + *out + " is the input file: it is not overwritten");
  if (html != nullptr && *html == "-")
    return UsageError(report, "--html wants a file name: the page is written to a file");
  if (svgToOutput) report.GiveUpStandardOutput();
  InputFile file;
  std::string error;
  if (!file.Open(parsed.positional[0], error)) {
    // A pipe or standard input that cannot be read or kept: an input not read, as a
    // file the library cannot open, not a wrong command line.
    report.Set("file", file.name());
    report.Set("message", FileProblem(file.name(), error));
    report.MarkProblem();
    return kExitCannotRead;
  }
  // The picture labels each axis with its name, so it asks for the names too.
  const bool wantNames = parsed.Has("--names") || svg != nullptr || html != nullptr;

  AxisRecords records;
  QORListValQORUnicodeString names;
  // A file the library would refuse unread (a Windows device) is refused here the same way.
  const bool refused = !file.refusal().empty();
  const int status = refused
                         ? text::kAxisUnreadable
                         : QORMisc::GetAxis(QORUnicodeString(file.path().c_str()), records.count,
                                            records.list, wantNames ? &names : nullptr);
  report.Set("file", file.name());
  report.Set("status", status);
  std::string message;
  QORTextDiagnosis diagnosis{};
  if (refused) {
    message = FileProblem(file.name(), file.refusal());
    report.Set("code", "cannot-open");
  } else if (status != text::kAxisRead) {
    // The diagnostics read the file with the library's own scan and say where it stopped.
    if (QORDiagnoseAxisFile(file.path().c_str(), &diagnosis) != status) {
      diagnosis = QORTextDiagnosis{};
    } else {
      message = DiagnosisMessage(file.name(), file.path(), diagnosis);
      if (diagnosis.line > 0) report.Set("line", diagnosis.line);
      report.Set("code", diagnosis.code);
    }
  }
  // No picture of part of a file: the report says why, and where the file is wrong.
  std::string notDrawn;
  if ((svg != nullptr || html != nullptr) && status != text::kAxisRead) {
    notDrawn = "not drawn: " + AxisStatusMeaning(status);
    if (diagnosis.line > 0)
      notDrawn = "not drawn, because of the error at line " + std::to_string(diagnosis.line) +
                 ", column " + std::to_string(diagnosis.column > 0 ? diagnosis.column : 1) +
                 " of " + file.name();
    // With the picture meant for standard output the report is not shown, so the line
    // on standard error says it.
    if (svgToOutput)
      message = (message.empty() ? FileProblem(file.name(), AxisStatusMeaning(status)) : message) +
                "; the picture was not drawn";
  }
  if (message.empty()) {
    report.Set("meaning", AxisStatusMeaning(status));
  } else {
    report.Set("message", message);
    report.MarkProblem();
  }
  // The reader reads some files to their end without a word although nothing in them is
  // what it takes (UTF-16, binary data) or it passes axes over (a "**axis" with a blank
  // after it): "read" alone would pass for a good file.
  if (status == text::kAxisRead &&
      QORDiagnoseAxisFile(file.path().c_str(), &diagnosis) == text::kAxisRead &&
      diagnosis.errors > 0)
    report.Set("note", DiagnosisMessage(file.name(), file.path(), diagnosis) +
                           " (the library reads on without a word; qorvri check lists every "
                           "problem)");
  report.Set("count", records.count);

  std::vector<AxisDrawing> drawings;
  report.BeginList("axes");
  for (int i = 1; i <= records.count && i <= records.list.Size(); ++i) {
    const double* numbers = static_cast<const double*>(records.list[i]);
    AxisDrawing drawing;
    Value entry = Value::Array();
    for (int k = 0; k < 12; ++k) {
      drawing.numbers[k] = numbers[k];
      entry.Push(numbers[k]);
    }
    Value axis = Value::Object();
    axis.Set("numbers", entry);
    report.Item(axis);
    if (svg != nullptr || html != nullptr) drawings.push_back(drawing);
  }
  report.EndList();

  if (wantNames) {
    report.BeginList("names");
    for (int i = 1; i <= names.Size(); ++i) report.Item(names[i].ConvertToChar());
    report.EndList();
    // The diagnosis counts every name line, whatever this process's name switch says.
    QORTextDiagnosis lines{};
    if (names.Size() == 0 && records.count > 0)
      report.Set("names_note",
                 QORDiagnoseAxisFile(file.path().c_str(), &lines) == status && lines.extra > 0
                     ? "no names: the file has " + std::to_string(lines.extra) +
                           (lines.extra == 1 ? " name line" : " name lines") +
                           ", but this process does not collect names: the first \"**endaxis\" "
                           "it met came before any name line (qorvri check explains)"
                     : std::string("no names: the file has no name line"));
  }

  if (svg == nullptr && html == nullptr) return status;
  if (status != text::kAxisRead) {
    if (svg != nullptr) report.Set("svg", notDrawn);
    if (html != nullptr) report.Set("html", notDrawn);
    return status;
  }
  // The reader does not pair names with axes; they are paired in file order when there
  // is exactly one name per axis.
  const bool paired = names.Size() == static_cast<int>(drawings.size());
  for (size_t i = 0; i < drawings.size(); ++i)
    drawings[i].label = paired ? std::string(names[static_cast<int>(i) + 1].ConvertToChar())
                               : "axis " + std::to_string(i + 1);
  picture.title = file.name();
  if (html != nullptr) {
    std::error_code ignored;
    const bool existed = std::filesystem::exists(PathOf(*html), ignored);
    if (!WriteFile(*html, RenderAxisPage(drawings, picture), error)) {
      report.Set("html_error", error);
      report.Set("message", error);
      return kExitCannotWrite;
    }
    report.Set("html", *html);
    if (existed) report.Set("html_replaced", true);
    if (drawings.size() > kMostFramesInPage)
      report.Set("html_note", "the page shows the first " + std::to_string(kMostFramesInPage) +
                                  " of the " + std::to_string(drawings.size()) +
                                  " axis systems and says so");
  }
  if (svg == nullptr) return status;
  if (svgToOutput) {
    errno = 0;
    if (!Emit(stdout, RenderAxisSvg(drawings, picture))) {
      report.Set("message", std::string("cannot write the picture to standard output: ") +
                                (errno != 0 ? qorvri::platform::ErrorText(errno).c_str()
                                            : "the system gives no reason"));
      return kExitOutputFailed;
    }
    return status;
  }
  std::error_code ignored;
  const bool existed = std::filesystem::exists(PathOf(*svg), ignored);
  if (!WriteFile(*svg, RenderAxisSvg(drawings, picture), error)) {
    report.Set("svg_error", error);
    report.Set("message", error);
    return kExitCannotWrite;
  }
  report.Set("svg", *svg);
  if (existed) report.Set("svg_replaced", true);
  std::string note;
  if (!paired && !drawings.empty())
    note = "the names are not one per axis, so the axes are labelled by number";
  // The picture's legend says which axes it leaves out; the report says that it does.
  if (const std::size_t drawn = AxesDrawn(drawings); drawn < drawings.size())
    note += std::string(note.empty() ? "" : "; ") + "the picture draws " + std::to_string(drawn) +
            " of the " + std::to_string(drawings.size()) + " axis systems (not more than " +
            std::to_string(kMostAxesDrawn) +
            "; a record whose origin is not finite or too large is a mark below the plot); its "
            "legend names the others";
  if (!note.empty()) report.Set("svg_note", note);
  return status;
}

}  // namespace qorvri::tool
