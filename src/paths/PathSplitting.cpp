// Path services that work on strings alone: splitting a path into directory, name and
// extension, turning slashes into backslashes, and deriving the host's logical path.
#include <string>
#include <utility>

#include "PathResolution.h"
#include "QORHostFiles.h"
#include "QORVriIntServices.h"

namespace {

// Position of the separator a path is split at: its last backslash, or, only when it
// holds none, its last slash. A backslash anywhere wins even when a slash follows it.
int SplitPosition(const QORUnicodeString& path) {
  const QORUnicodeString backslash("\\");
  const int p = path.SearchSubString(backslash, 0, QORSearchLast);
  if (p >= 0) return p;
  const QORUnicodeString slash("/");
  return path.SearchSubString(slash, 0, QORSearchLast);
}

// The outputs of a split that could not be made; moving empty strings in cannot fail.
void NoParts(QORUnicodeString& directory, QORUnicodeString& name) noexcept {
  directory = QORUnicodeString();
  name = QORUnicodeString();
}

}  // namespace

void QORVriIntServices::SplitPath(const QORUnicodeString& path, QORUnicodeString& directory,
                                  QORUnicodeString& name) {
  try {
    // Both parts are built before either output changes, so a caller may pass the path
    // itself as one of the outputs; the moves below cannot fail.
    const int length = path.GetLengthInChar();
    const int p = SplitPosition(path);
    QORUnicodeString newDirectory;
    QORUnicodeString newName;
    if (p < 0) {
      newName = path;
    } else {
      newDirectory = path.SubString(0, p);
      newName = path.SubString(p + 1, length - p - 1);
    }
    directory = std::move(newDirectory);
    name = std::move(newName);
  } catch (...) {
    // Out of memory: no part of this path could be made. What the outputs held came
    // from an earlier path, and a caller that splits path after path into the same
    // strings would take it for this one's; empty strings cannot be mistaken for a split.
    NoParts(directory, name);
  }
}

long QORVriIntServices::SplitPathAndExtension(const QORUnicodeString& path,
                                              QORUnicodeString& directory, QORUnicodeString& name,
                                              QORUnicodeString& extension) {
  try {
    SplitPath(path, directory, name);
    extension = GetFileExtensionName(name);
    // A name without extension is left whole whatever the search makes of "", and an
    // extension with no character before it (p == 0) has no dot to cut: nothing may be
    // removed before the first character.
    if (extension.GetLengthInChar() == 0) return E_FAIL;
    const int p = name.SearchSubString(extension, 0, QORSearchLast);
    if (p <= 0) return E_FAIL;
    const int rest = name.GetLengthInChar() - p;
    // When the host's extension does not end the name (part.prt.3), the whole tail from
    // it counts as the extension.
    if (extension.GetLengthInChar() < rest) extension = name.SubString(p, rest);
    // The dot before the extension and everything after it leave the name.
    name.Remove(p - 1, rest + 1);
    return S_OK;
  } catch (...) {
    // Out of memory: none of the three outputs may hold the parts of an earlier path.
    NoParts(directory, name);
    extension = QORUnicodeString();
    return E_FAIL;
  }
}

void QORVriIntServices::CheckAndChangeDirDel(QORUnicodeString& path) {
  try {
    // One pass over the narrow form, where the slash and the backslash are one byte
    // each and no other character holds the byte of a slash. That is only sound while
    // the narrow form gives this very string back: a character it cannot hold, or a
    // zero character, would be lost. Otherwise the host replaces slash after slash,
    // each call searching the string from its start again.
    std::string text = path.ConvertToChar();
    if (path == text.c_str()) {
      bool any = false;
      for (char& c : text) {
        if (c == '/') {
          c = '\\';
          any = true;
        }
      }
      if (any) path = text.c_str();
      return;
    }
    const QORUnicodeString slash("/");
    const QORUnicodeString backslash("\\");
    while (path.ReplaceSubString(slash, backslash) != -1) {
    }
  } catch (...) {
    // Out of memory: the path is as it was, or holds the slashes replaced so far.
  }
}

void QORVriIntServices::GetDlPathFromRealPath(const QORUnicodeString& realPath,
                                              QORUnicodeString& logicalPath) {
  try {
    QORUnicodeString directory;
    QORUnicodeString name;
    SplitPath(realPath, directory, name);

    QORUnicodeString* dlNameOut = nullptr;
    QORReversePathToDLName(&directory, &dlNameOut);
    qorvri::HeapString dlName(dlNameOut);

    qorvri::HeapString logical;
    if (dlName) {
      QORUnicodeString* logicalOut = nullptr;
      QORMakeLogicalPath(dlName.get(), &name, &logicalOut);
      logical.reset(logicalOut);
      dlName.reset();
    }
    if (logical) {
      logicalPath = *logical;
    } else {
      logicalPath = realPath;
    }
  } catch (...) {
    // Out of memory: the owners have released what the host handed out; give the real
    // path back if that still can be done, else nothing rather than an earlier path.
    try {
      logicalPath = realPath;
    } catch (...) {
      logicalPath = QORUnicodeString();
    }
  }
}
