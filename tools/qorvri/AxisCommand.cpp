// "qorvri axis FILE [--names] [--svg OUT.svg]": the axis records of an axis-system file,
// their names, and a picture of them.
#include <cstdio>
#include <memory>

#include "AxisSvg.h"
#include "CommandLine.h"
#include "Commands.h"
#include "Diagnosis.h"
#include "QORMisc.h"
#include "StatusCodes.h"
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
    error = "cannot create " + path;
    return false;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
  if (std::fclose(file.release()) != 0 || !written) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace

int RunAxis(const Arguments& args, Value& report) {
  const ParsedArguments parsed = ParseArguments(args, {"--names"}, {"--svg"});
  if (!parsed.error.empty()) return UsageError(report, parsed.error);
  if (parsed.positional.size() != 1) return UsageError(report, "axis wants one FILE");
  const std::string& file = parsed.positional[0];
  const std::string* svg = parsed.Last("--svg");
  // The picture labels each axis with its name, so it asks for the names too.
  const bool wantNames = parsed.Has("--names") || svg != nullptr;

  AxisRecords records;
  QORListValQORUnicodeString names;
  const int status = QORMisc::GetAxis(QORUnicodeString(file.c_str()), records.count, records.list,
                                      wantNames ? &names : nullptr);
  report.Set("file", file);
  report.Set("status", status);
  report.Set("meaning", AxisStatusMeaning(status));
  if (status != text::kAxisRead) {
    // The diagnostics read the file with the library's own scan and say where it stopped.
    QORTextDiagnosis diagnosis{};
    if (QORDiagnoseAxisFile(file.c_str(), &diagnosis) == status) {
      const std::string message = DiagnosisMessage(file, diagnosis);
      if (!message.empty()) report.Set("message", message);
    }
  }
  report.Set("count", records.count);

  std::vector<AxisDrawing> drawings;
  Value axes = Value::Array();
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
    axes.Push(axis);
    drawings.push_back(drawing);
  }
  report.Set("axes", axes);

  if (wantNames) {
    Value list = Value::Array();
    for (int i = 1; i <= names.Size(); ++i) list.Push(names[i].ConvertToChar());
    report.Set("names", list);
    if (names.Size() == 0 && records.count > 0)
      report.Set("names_note",
                 "no names: the file has no name line, or this process does not collect names "
                 "(the first \"**endaxis\" it met came before any name line)");
  }

  if (svg == nullptr) return status;
  if (status != text::kAxisRead) {
    report.Set("svg", "not written: the file could not be read");
    return status;
  }
  // The reader does not pair names with axes; they are paired in file order when there
  // is exactly one name per axis.
  const bool paired = names.Size() == static_cast<int>(drawings.size());
  for (size_t i = 0; i < drawings.size(); ++i)
    drawings[i].label = paired ? std::string(names[static_cast<int>(i) + 1].ConvertToChar())
                               : "axis " + std::to_string(i + 1);
  std::string error;
  if (!WriteFile(*svg, RenderAxisSvg(drawings), error)) {
    report.Set("svg_error", error);
    return kExitCannotWrite;
  }
  report.Set("svg", *svg);
  if (!paired && !drawings.empty())
    report.Set("svg_note", "the names are not one per axis, so the axes are labelled by number");
  return status;
}

}  // namespace qorvri::tool
