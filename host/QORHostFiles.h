/// @file
/// The host's environment, path and file functions.
///
/// Narrow text is UTF-8 everywhere: in these functions, in QORUnicodeString and in every
/// path the library opens itself. On Windows a file name reaches the system as UTF-16
/// (the wide functions), so a name in any script works; a name that is not valid UTF-8
/// names no file there. On POSIX systems the bytes go to the system as they are.
///
/// These are the host's functions as the stand-in has them; for the real host, build
/// against its own headers and import libraries (QORVRI_HOST_INCLUDE_DIR and
/// QORVRI_HOST_LIBRARIES, see the README).
#pragma once

#include <sys/stat.h>

#include "QORHostExport.h"
#include "QORHostTypes.h"
#include "QORUnicodeString.h"

#if defined(_WIN32)
#  define QOR_MAX_PATH 260
#else
/// Room for a path of the platform's maximum length and its terminator (260 on Windows).
#  define QOR_MAX_PATH 4096
#endif

/// The value of an environment variable as narrow text, or null when unset.
QORHOST_API const char* QORGetEnv(const char* name);

/// The host's temporary directory as narrow text, or null when it has none.
QORHOST_API const char* QORGetTempDirectory();

/// Joins directory and name with the platform's separator into buffer. A null
/// directory gives the name alone; a result that does not fit gives "" and E_FAIL.
QORHOST_API HRESULT QORMakePath(const char* directory, const char* name,
                                char (&buffer)[QOR_MAX_PATH]);

/// Turns a path whose first component is a DL name into a real path; any other
/// non-empty path comes back as a copy. *result must be null on entry; it stays null on
/// failure, else holds a new heap string that the caller deletes.
QORHOST_API HRESULT QORGetRealPath(const QORUnicodeString& path, QORUnicodeString** result,
                                   int flags);

/// The DL name of a directory: *dlName must be null on entry; it stays null when the
/// directory has none, else holds a new heap string that the caller deletes.
QORHOST_API HRESULT QORReversePathToDLName(const QORUnicodeString* directory,
                                           QORUnicodeString** dlName);

/// The logical path of a file name in a DL name: *logicalPath must be null on entry; it
/// stays null on failure, else holds a new heap string that the caller deletes.
QORHOST_API HRESULT QORMakeLogicalPath(const QORUnicodeString* dlName,
                                       const QORUnicodeString* fileName,
                                       QORUnicodeString** logicalPath);

/// The extension of the last path component without its dot ("" when none). A trailing
/// numeric version is skipped: part.prt.3 gives prt.
QORHOST_API QORUnicodeString GetFileExtensionName(const QORUnicodeString& path);

/// stat() of a narrow path into a record of the C runtime's layout; 0 on success (the
/// wide _wstat64 on Windows, its fields copied into the record).
QORHOST_API int QORGetFileInfo(const char* path, struct stat* info);

/// S_OK when both strings name existing regular files with the same bytes.
QORHOST_API HRESULT QORIdenticaleFile(const QORUnicodeString* first,
                                      const QORUnicodeString* second);

/// Copies source to target, replacing it; S_OK or a failure code.
QORHOST_API HRESULT QORFCopy(const QORUnicodeString& source, const QORUnicodeString& target,
                             int flags);

/// Searches the directories of a search order for the file of path; a non-negative
/// result means found holds the file found.
QORHOST_API HRESULT FindDoc(const QORUnicodeString& searchOrder, QORUnicodeString& found,
                            const QORUnicodeString& path);

/// Looks the file of path up in the host's storage; sets flag to 1 when found holds it.
QORHOST_API HRESULT StorageToSearchOrder(const QORUnicodeString& path, QORUnicodeString& found,
                                         unsigned char& flag);
