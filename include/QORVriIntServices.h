/// @file
/// QORVriIntServices: path, file-type, document and session services for the host's
/// translation modules. Every member is static; the class holds no data.
#pragma once

#include "QORHostTypes.h"
#include "QORUnicodeString.h"
#include "QORVriToolsExport.h"

class QORBaseUnknown;
class QORDocument;
class QORError;
class QORIProdGenerationInit;
class QORIExportProductStructure;
class QORIQMXPersistent;
class QORIVrdPartServices;

/// No exception leaves a member. When memory runs out or a host call fails by throwing,
/// each member gives the failure form written at its declaration.
class QORVRITOOLS_API QORVriIntServices {
 public:
  /// Copies nothing (the class holds no data) and returns *this.
  QORVriIntServices& operator=(const QORVriIntServices& other);

  /// Splits path at its last backslash, or, only when it holds none, at its last slash.
  /// Without a separator directory is "" and name the whole path. Out of memory, both
  /// outputs are "".
  static void SplitPath(const QORUnicodeString& path, QORUnicodeString& directory,
                        QORUnicodeString& name);

  /// SplitPath, then cuts the host's extension and everything after it off the name
  /// (part.prt.3 gives part and prt.3). E_FAIL when the name has no extension; the
  /// directory and the whole name are set all the same. Out of memory, E_FAIL with all
  /// three outputs "".
  static long SplitPathAndExtension(const QORUnicodeString& path, QORUnicodeString& directory,
                                    QORUnicodeString& name, QORUnicodeString& extension);

  /// Turns every slash of path into a backslash; out of memory, the slashes turned so far
  /// stay turned.
  static void CheckAndChangeDirDel(QORUnicodeString& path);

  /// logicalPath becomes the DL name of the directory, a backslash and the file name, or
  /// realPath unchanged when the directory has no DL name (also when memory runs out, if
  /// that copy can still be made; otherwise logicalPath is "").
  static void GetDlPathFromRealPath(const QORUnicodeString& realPath,
                                    QORUnicodeString& logicalPath);

  /// The document type of the path's extension ("ZKTB" gives "QORExact", "dxf" gives
  /// "dxf3d", others themselves); without extension "_gbf" gives "gbf", "_ps" gives
  /// "_ps" and any other name "". Out of memory, "".
  static void GetDocTypeFromPath(const QORUnicodeString& path, QORUnicodeString& docType);

  /// Position (1 to 4) of extension in "prt", "prt*", "PRT", "PRT*"; 0 when absent. The
  /// three extension tests give 0 when memory runs out.
  static int IsProEPartExtension(const QORUnicodeString& extension);
  /// Position (1 to 4) of extension in "asm", "asm*", "ASM", "ASM*"; 0 when absent.
  static int IsProEAssemblyExtension(const QORUnicodeString& extension);
  /// Position (1 to 5) of extension in "stp", "STP", "step", "STEP", "stpZ"; 0 when absent.
  static int IsStepExtension(const QORUnicodeString& extension);

  /// Copies source to target unless the host reports them identical (its non-negative
  /// result is then returned). E_FAIL for an empty or unresolvable path, otherwise the
  /// host copy's result. E_FAIL when memory runs out.
  static long CopyFileW(const QORUnicodeString& source, const QORUnicodeString& target);

  /// Finds the file of a document's shape representation: through the search order when
  /// one is given and not "", else path itself when it is a regular file, else the host's
  /// storage. On failure foundPath is "" and the result negative (E_FAIL when memory runs
  /// out).
  static long FindShapeRepPath(const QORUnicodeString& path, QORUnicodeString& foundPath,
                               QORUnicodeString* searchOrder);

  /// Protects document under "Crossm@d Appli". S_OK without locking in translator mode,
  /// S_FALSE when the development flag forbids locking; E_FAIL for a null document;
  /// otherwise the host's result (the query's when it is protected already). E_FAIL when
  /// memory runs out.
  static long LockQORPart(QORDocument* document);

  /// Removes the protection of document; E_FAIL for a null document, otherwise the host's
  /// result (the query's when it is not protected). E_FAIL when memory runs out.
  static long UnlockQORPart(QORDocument* document);

  /// Adds an error with the two texts to the session's reporter, under the alias of
  /// object when it has one. The host's error, or null when none was added (null text,
  /// no session, no reporter, memory ran out; in the last case the reporter may hold the
  /// error all the same).
  static QORError* AddErrorToReport(const char* text, QORBaseUnknown* object,
                                    const char* secondText);

  /// A new "VrdPSGenerator" object's two interfaces, each with one reference for the
  /// caller. On failure both are null and the result negative (E_FAIL when memory runs
  /// out).
  static long GetExportProdInterfaces(QORIProdGenerationInit*& generationInit,
                                      QORIExportProductStructure*& exportStructure);

  /// A new "VrdXMLFactory" object's two interfaces, each with one reference for the
  /// caller. On failure both are null and the result negative (E_FAIL when memory runs
  /// out).
  static long GetExportXMLInterfaces(QORIQMXPersistent*& persistent,
                                     QORIExportProductStructure*& exportStructure);

  /// A new "VrdPartServices" object's interface, with one reference for the caller; null
  /// and a negative result on failure (E_FAIL when memory runs out).
  static long GetPartServicesInterf(QORIVrdPartServices*& partServices);

 private:
  static void GetDocTypeFromExtension(const QORUnicodeString& extension, QORUnicodeString& docType);
  static long CopyFileInternal(const QORUnicodeString& source, const QORUnicodeString& target);
};
