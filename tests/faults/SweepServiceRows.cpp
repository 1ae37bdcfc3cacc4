// The sweep's rows for the string services of QORVriIntServices and QORMisc: paths,
// document types, extensions, names and the copy assignments.
#include <string>

#include "HeapSweep.h"
#include "PrivateAccess.h"
#include "QORHostControl.h"
#include "QORMisc.h"
#include "QORVriIntServices.h"

QORVRI_PRIVATE_STATIC(SweepDocTypeFromExtension, QORVriIntServices, GetDocTypeFromExtension,
                      void (*)(const QORUnicodeString&, QORUnicodeString&));

namespace qorvri::test::sweep {
namespace {

const char kStale[] = "stale text left in the output by the caller";
const char kDirectory[] = "projects/assembly/components";
const char kFile[] = "housing-left-side-cover.prt.3";
// The separator of the platform's real paths, where a path is split.
#if defined(_WIN32)
const char kSeparator[] = "\\";
#else
const char kSeparator[] = "/";
#endif

std::string Text(const QORUnicodeString& s) { return s.ConvertToChar(); }

Outcome RunSplitPath() {
  const QORUnicodeString path((std::string(kDirectory) + "\\" + kFile).c_str());
  QORUnicodeString directory(kStale);
  QORUnicodeString name(kStale);
  Armed([&] { QORVriIntServices::SplitPath(path, directory, name); });
  // What the outputs held belongs to another path: out of memory they are emptied.
  return Judge(Text(directory) == kDirectory && Text(name) == kFile,
               Text(directory).empty() && Text(name).empty(),
               "the outputs are neither the parts nor empty");
}

Outcome RunSplitPathAndExtension() {
  const QORUnicodeString path((std::string(kDirectory) + "\\" + kFile).c_str());
  QORUnicodeString directory(kStale);
  QORUnicodeString name(kStale);
  QORUnicodeString extension(kStale);
  const long hr = Armed(
      [&] { return QORVriIntServices::SplitPathAndExtension(path, directory, name, extension); });
  if (hr == E_FAIL) {
    return Judge(false, Text(directory).empty() && Text(name).empty() && Text(extension).empty(),
                 "E_FAIL with outputs that are not empty");
  }
  return Judge(hr == S_OK && Text(directory) == kDirectory &&
                   Text(name) == "housing-left-side-cover" && Text(extension) == "prt.3",
               false, "not E_FAIL, and not the three parts");
}

Outcome RunCheckAndChangeDirDel() {
  const std::string original = "projects/assembly/components/housing/left/cover.prt";
  QORUnicodeString path(original.c_str());
  Armed([&] { QORVriIntServices::CheckAndChangeDirDel(path); });
  std::string all = original;
  for (char& c : all)
    if (c == '/') c = '\\';
  // Out of memory the slashes turned so far stay turned: a prefix of them, nothing else.
  const std::string got = Text(path);
  bool prefix = got.size() == original.size();
  bool turning = true;
  for (size_t i = 0; prefix && i < got.size(); ++i) {
    if (original[i] != '/') {
      prefix = got[i] == original[i];
    } else if (got[i] == '\\') {
      prefix = turning;
    } else {
      prefix = got[i] == '/';
      turning = false;
    }
  }
  return Judge(got == all, prefix, "characters other than the leading slashes changed");
}

Outcome RunGetDlPathFromRealPath() {
  const std::string directory = Files().dir.path().string();
  qorhost::control::DefineDLName("SWEEPDLNAMEOFTHEPROJECT", directory);
  const std::string real = directory + kSeparator + kFile;
  const QORUnicodeString realPath(real.c_str());
  QORUnicodeString logical(kStale);
  Armed([&] { QORVriIntServices::GetDlPathFromRealPath(realPath, logical); });
  qorhost::control::ClearDLNames();
  const std::string got = Text(logical);
  return Judge(got == std::string("SWEEPDLNAMEOFTHEPROJECT\\") + kFile, got == real || got.empty(),
               "neither the logical path, the real one nor \"\"");
}

Outcome RunGetDocTypeFromPath() {
  const QORUnicodeString path("projects/assembly/drawing-sheet.dxf");
  QORUnicodeString type(kStale);
  Armed([&] { QORVriIntServices::GetDocTypeFromPath(path, type); });
  return Judge(Text(type) == "dxf3d", Text(type).empty(), "neither \"dxf3d\" nor \"\"");
}

Outcome RunGetDocTypeFromExtension() {
  QORUnicodeString type(kStale);
  const QORUnicodeString extension("ZKTB");
  Armed([&] { Private<SweepDocTypeFromExtension>::get()(extension, type); });
  return Judge(Text(type) == "QORExact", Text(type).empty(), "neither \"QORExact\" nor \"\"");
}

template <int (*Test)(const QORUnicodeString&)>
Outcome ExtensionRow(const char* extension, int position) {
  const QORUnicodeString wanted(extension);
  const int got = Armed([&] { return Test(wanted); });
  return Judge(got == position, got == 0, "neither the position nor 0");
}

Outcome RunIsProEPartExtension() {
  return ExtensionRow<&QORVriIntServices::IsProEPartExtension>("PRT*", 4);
}
Outcome RunIsProEAssemblyExtension() {
  return ExtensionRow<&QORVriIntServices::IsProEAssemblyExtension>("ASM*", 4);
}
Outcome RunIsStepExtension() {
  return ExtensionRow<&QORVriIntServices::IsStepExtension>("stpZ", 5);
}

Outcome RunServicesAssignment() {
  QORVriIntServices left;
  const QORVriIntServices right;
  QORVriIntServices* result = Armed([&] { return &(left = right); });
  return Judge(result == &left, false, "the assignment does not return the object itself");
}

Outcome RunMiscAssignment() {
  QORMisc left;
  const QORMisc right;
  QORMisc* result = Armed([&] { return &(left = right); });
  return Judge(result == &left, false, "the assignment does not return the object itself");
}

Outcome RunStripBackQuotes() {
  QORUnicodeString name("`a back-quoted attribute name`");
  QORUnicodeString out(kStale);
  Armed([&] { QORMisc::StripBackQuotes(name, out); });
  // What the output held came from an earlier name: out of memory, it is emptied.
  return Judge(Text(out) == "a back-quoted attribute name", Text(out).empty(),
               "neither the unquoted name nor empty");
}

Outcome RunNameCorrespondence() {
  // The table is loaded by the first call of the process. A load or lookup that ran out
  // of memory gives the base name (or an empty output, never what it held) and keeps
  // nothing; the next call loads again. So only the target is success here: the base
  // name is the failure form, after which the sweep's call without a fault must find
  // the target, which it cannot if a fault lost the table for good.
  QORUnicodeString name("assembly\\housing\\material-of-the-part");
  QORUnicodeString out(kStale);
  Armed([&] { QORMisc::QORGetNameCorrespondence(name, out); });
  const std::string got = Text(out);
  return Judge(got == "MaterialNameInTheTarget", got == "material-of-the-part" || got.empty(),
               "neither the target, the base name nor empty");
}

}  // namespace

std::vector<Row> ServiceRows() {
  return {
      {"QORVriIntServices::operator=", RunServicesAssignment},
      {"QORVriIntServices::SplitPath", RunSplitPath},
      {"QORVriIntServices::SplitPathAndExtension", RunSplitPathAndExtension},
      {"QORVriIntServices::CheckAndChangeDirDel", RunCheckAndChangeDirDel},
      {"QORVriIntServices::GetDlPathFromRealPath", RunGetDlPathFromRealPath},
      {"QORVriIntServices::GetDocTypeFromPath", RunGetDocTypeFromPath},
      {"QORVriIntServices::GetDocTypeFromExtension", RunGetDocTypeFromExtension},
      {"QORVriIntServices::IsProEPartExtension", RunIsProEPartExtension},
      {"QORVriIntServices::IsProEAssemblyExtension", RunIsProEAssemblyExtension},
      {"QORVriIntServices::IsStepExtension", RunIsStepExtension},
      {"QORMisc::operator=", RunMiscAssignment},
      {"QORMisc::StripBackQuotes", RunStripBackQuotes},
      {"QORMisc::QORGetNameCorrespondence", RunNameCorrespondence},
  };
}

}  // namespace qorvri::test::sweep
