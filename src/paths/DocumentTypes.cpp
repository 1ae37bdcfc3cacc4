// Document types of extensions and paths, and the extension lists of ProE part and
// assembly files and of STEP files. All comparisons are exact and case-sensitive.
#include "Empty.h"
#include "NoThrow.h"
#include "QORHostFiles.h"
#include "QORVriIntServices.h"

namespace {

// Position (from 1) of extension in the list of entries, built afresh for the call;
// 0 when it is not there. An asterisk in an entry is an ordinary character.
template <int N>
int PositionInList(const char* const (&entries)[N], const QORUnicodeString& extension) {
  return qorvri::NoThrow(0, [&] {
    QORListValQORUnicodeString list(4);
    for (const char* entry : entries) list.Append(QORUnicodeString(entry));
    return list.Locate(extension, 1);
  });
}

constexpr const char* kProEPartExtensions[] = {"prt", "prt*", "PRT", "PRT*"};
constexpr const char* kProEAssemblyExtensions[] = {"asm", "asm*", "ASM", "ASM*"};
constexpr const char* kStepExtensions[] = {"stp", "STP", "step", "STEP", "stpZ"};

}  // namespace

void QORVriIntServices::GetDocTypeFromExtension(const QORUnicodeString& extension,
                                                QORUnicodeString& docType) {
  try {
    // Compared before docType is written, so both may be the same string.
    if (extension == "ZKTB") {
      docType = "QORExact";
    } else if (extension == "dxf") {
      docType = "dxf3d";
    } else {
      docType = extension;
    }
  } catch (...) {
    qorvri::Empty(docType);  // out of memory: no type
  }
}

void QORVriIntServices::GetDocTypeFromPath(const QORUnicodeString& path,
                                           QORUnicodeString& docType) {
  try {
    const QORUnicodeString extension = GetFileExtensionName(path);
    if (extension.GetLengthInChar() != 0) {
      GetDocTypeFromExtension(extension, docType);
      return;
    }
    QORUnicodeString directory;
    QORUnicodeString name;
    SplitPath(path, directory, name);
    if (name == "_gbf") {
      docType = "gbf";
    } else if (name == "_ps") {
      docType = name;
    } else {
      docType = "";
    }
  } catch (...) {
    qorvri::Empty(docType);  // out of memory: no type
  }
}

int QORVriIntServices::IsProEPartExtension(const QORUnicodeString& extension) {
  return PositionInList(kProEPartExtensions, extension);
}

int QORVriIntServices::IsProEAssemblyExtension(const QORUnicodeString& extension) {
  return PositionInList(kProEAssemblyExtensions, extension);
}

int QORVriIntServices::IsStepExtension(const QORUnicodeString& extension) {
  return PositionInList(kStepExtensions, extension);
}
