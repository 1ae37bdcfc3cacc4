// Control surface of the stand-in host, for tests and the command-line tool. The
// real host offers nothing of this: it only steers and observes the stand-in.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "QORHostExport.h"

namespace qorhost::control {

// Puts every setting, override, failure counter, capture and the journal back to
// their state at load (environment variables are then read again).
QORHOST_API void Reset();

// Development flags and translator settings. An unset override reads the environment.
QORHOST_API void SetSupportDLName(std::optional<short> value);
QORHOST_API void SetLockQORPart(std::optional<short> value);
QORHOST_API void SetTranslatorMode(std::optional<int> value);
// false: CreateCrossmodSettings gives null.
QORHOST_API void SetSettingsPresent(bool present);

// The temporary directory. std::nullopt reads QORHOST_TEMP_DIRECTORY again; an empty
// string makes the host have none.
QORHOST_API void SetTempDirectory(std::optional<std::string> directory);

// DL names on top of QORHOST_DLNAMES; a later definition of a name wins.
QORHOST_API void DefineDLName(const std::string& name, const std::string& directory);
QORHOST_API void ClearDLNames();

// The next count class allocations (QORBaseUnknown, QORMetaClass) give null, after
// skip further ones have succeeded (so that each allocation of an operation can be
// made to fail in turn).
QORHOST_API void FailNextAllocations(int count, int skip = 0);
// Class allocations made so far, failed ones included.
QORHOST_API long AllocationCount();

// Trace: std::nullopt reads QORHOST_TRACE again. With capture on, TraPrint writes to
// a buffer instead of standard error. SetTraceObjectPresent(false) makes DebugTrace null.
QORHOST_API void SetTraceActive(std::optional<bool> active);
QORHOST_API void SetTraceObjectPresent(bool present);
QORHOST_API void CaptureTrace(bool capture);
QORHOST_API std::string TakeTrace();

// Journal of the host calls made (not string or list operations): the operation's
// name and its arguments rendered as text, in call order. Off until enabled.
struct JournalEntry {
  std::string call;
  std::vector<std::string> args;
};
QORHOST_API void EnableJournal(bool enable);
QORHOST_API std::vector<JournalEntry> Journal();
QORHOST_API void ClearJournal();
// Records one entry when the journal is on (used by the stand-in itself).
QORHOST_API void Record(const char* call, std::vector<std::string> args);
QORHOST_API bool JournalEnabled();

// ---- file functions: overrides for the copy, identity, stat and search functions ----

// Each override replaces one host function until it is cleared (an empty function) or
// Reset; the call is still journaled. Overrides see and give narrow text, so that a test
// can record what the library passed and choose what the host answers.

// QORGetFileInfo: the result code, and the mode to put into the record.
QORHOST_API void OverrideGetFileInfo(std::function<int(const std::string& path, unsigned& mode)>);
// QORIdenticaleFile: the result code.
QORHOST_API void OverrideIdenticalFile(
    std::function<long(const std::string& first, const std::string& second)>);
// QORFCopy: the result code; nothing is copied.
QORHOST_API void OverrideFCopy(
    std::function<long(const std::string& source, const std::string& target, int flags)>);
// FindDoc: the result code; found holds the found path on entry and is given back.
QORHOST_API void OverrideFindDoc(std::function<long(const std::string& searchOrder,
                                                    std::string& found, const std::string& path)>);
// StorageToSearchOrder: the result code; found and flag are given back.
QORHOST_API void OverrideStorageToSearchOrder(
    std::function<long(const std::string& path, std::string& found, unsigned char& flag)>);
// The heap-string functions: std::nullopt leaves the caller's pointer null.
QORHOST_API void OverrideGetRealPath(
    std::function<std::optional<std::string>(const std::string& path)>);
QORHOST_API void OverrideReversePathToDLName(
    std::function<std::optional<std::string>(const std::string& directory)>);
QORHOST_API void OverrideMakeLogicalPath(
    std::function<std::optional<std::string>(const std::string& dlName,
                                             const std::string& fileName)>);
// GetFileExtensionName: the extension to give.
QORHOST_API void OverrideFileExtensionName(std::function<std::string(const std::string& path)>);

// ---- object modeler: documents, session and reporter, late-type objects ----



// ---- adapters: the Tie functions and the interface dictionary ----



}  // namespace qorhost::control
