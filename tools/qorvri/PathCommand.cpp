// "qorvri path PATH...": how the library splits and classifies each path.
#include <cstdint>

#include "CommandLine.h"
#include "Commands.h"
#include "QORHostFiles.h"
#include "QORVriIntServices.h"
#include "StatusText.h"

namespace qorvri::tool {

namespace {

Value Classify(const QORUnicodeString& path) {
  Value entry = Value::Object();
  entry.Set("path", path.ConvertToChar());
  QORUnicodeString directory, name, stem, extension, docType, logical;
  QORVriIntServices::SplitPath(path, directory, name);
  entry.Set("directory", directory.ConvertToChar());
  entry.Set("name", name.ConvertToChar());

  QORUnicodeString splitDirectory;
  const long split =
      QORVriIntServices::SplitPathAndExtension(path, splitDirectory, stem, extension);
  if (split < 0) {
    entry.Set("extension", "");
    entry.Set("extension_result", static_cast<long long>(static_cast<int32_t>(split)));
    entry.Set("extension_result_name", ResultText(split) + ": the name has no extension");
  } else {
    entry.Set("name_without_extension", stem.ConvertToChar());
    entry.Set("extension", extension.ConvertToChar());
  }

  QORVriIntServices::GetDocTypeFromPath(path, docType);
  entry.Set("document_type", docType.ConvertToChar());
  // The document type comes from the extension the host reads, which skips a version
  // number after it (flange.prt.3 gives prt); the kind from the extension of the split,
  // which keeps it (prt.3). Where the two differ, the output says why its lines do.
  const QORUnicodeString tested = split < 0 ? QORUnicodeString("") : extension;
  const QORUnicodeString hostExtension = GetFileExtensionName(path);
  if (!(hostExtension == tested))
    entry.Set("note", "the document type is of the extension the host reads, \"" +
                          std::string(hostExtension.ConvertToChar()) +
                          "\" (a version number after it skipped); the kind is of the "
                          "extension of the split, \"" +
                          std::string(tested.ConvertToChar()) + "\"");

  // The three tests give the position of the extension in their lists, 0 when absent.
  const int part = QORVriIntServices::IsProEPartExtension(tested);
  const int assembly = QORVriIntServices::IsProEAssemblyExtension(tested);
  const int step = QORVriIntServices::IsStepExtension(tested);
  entry.Set("kind", part != 0       ? "ProE part"
                    : assembly != 0 ? "ProE assembly"
                    : step != 0     ? "STEP"
                                    : "other");
  entry.Set("part_position", part);
  entry.Set("assembly_position", assembly);
  entry.Set("step_position", step);

  QORUnicodeString backslashed = path;
  QORVriIntServices::CheckAndChangeDirDel(backslashed);
  entry.Set("with_backslashes", backslashed.ConvertToChar());
  QORVriIntServices::GetDlPathFromRealPath(path, logical);
  entry.Set("logical_path", logical.ConvertToChar());
  return entry;
}

}  // namespace

int RunPath(const Arguments& args, Report& report) {
  const ParsedArguments parsed = ParseArguments(args, {}, {});
  if (!parsed.error.empty()) return UsageError(report, parsed.error);
  if (parsed.positional.empty()) return UsageError(report, "path wants at least one PATH");
  Value paths = Value::Array();
  for (const std::string& path : parsed.positional) paths.Push(Classify(path.c_str()));
  report.Set("paths", paths);
  return kExitSuccess;
}

}  // namespace qorvri::tool
