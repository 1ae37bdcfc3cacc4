/// @file
/// Control surface of the stand-in host, for tests and the command-line tool. The
/// real host offers nothing of this: it only steers and observes the stand-in.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "QORHostExport.h"
#include "QORHostTypes.h"

class QORBaseUnknown;
class QORDocument;
class QORError;
class QORMetaClass;

namespace qorhost::control {

/// Puts every setting, override, failure counter, capture and the journal back to
/// their state at load (environment variables are then read again).
QORHOST_API void Reset();

///@{
/// Development flags and translator settings. An unset override reads the environment.
QORHOST_API void SetSupportDLName(std::optional<short> value);
QORHOST_API void SetLockQORPart(std::optional<short> value);
QORHOST_API void SetTranslatorMode(std::optional<int> value);
///@}
/// false: CreateCrossmodSettings gives null.
QORHOST_API void SetSettingsPresent(bool present);

/// The temporary directory. std::nullopt reads QORHOST_TEMP_DIRECTORY again; an empty
/// string makes the host have none.
QORHOST_API void SetTempDirectory(std::optional<std::string> directory);

///@{
/// DL names on top of QORHOST_DLNAMES; a later definition of a name wins. ClearDLNames
/// removes those defined here.
QORHOST_API void DefineDLName(const std::string& name, const std::string& directory);
QORHOST_API void ClearDLNames();
///@}

/// The next count class allocations (QORBaseUnknown, QORMetaClass) give null.
QORHOST_API void FailNextAllocations(int count);
/// Class allocations made so far, failed ones included.
QORHOST_API long AllocationCount();

/// Trace: std::nullopt reads QORHOST_TRACE again. With capture on, TraPrint writes to
/// a buffer instead of standard error. SetTraceObjectPresent(false) makes DebugTrace null.
///@{
QORHOST_API void SetTraceActive(std::optional<bool> active);
QORHOST_API void SetTraceObjectPresent(bool present);
QORHOST_API void CaptureTrace(bool capture);
///@}
/// What the trace captured so far; the capture buffer is emptied.
QORHOST_API std::string TakeTrace();

/// Journal of the host calls made (not string or list operations): the operation's
/// name and its arguments rendered as text, in call order. Off until enabled.
struct JournalEntry {
  std::string call;               ///< the operation's name
  std::vector<std::string> args;  ///< its arguments, rendered as text
};
/// Turns the journal on or off.
QORHOST_API void EnableJournal(bool enable);
/// The entries recorded so far, in call order.
QORHOST_API std::vector<JournalEntry> Journal();
/// Removes every entry.
QORHOST_API void ClearJournal();
/// Records one entry when the journal is on (used by the stand-in itself).
QORHOST_API void Record(const char* call, std::vector<std::string> args);
/// Whether the journal is on.
QORHOST_API bool JournalEnabled();

// ---- file functions: overrides for the copy, identity, stat and search functions ----

// Each override replaces one host function until it is cleared (an empty function) or
// Reset; the call is still journaled. Overrides see and give narrow text, so that a test
// can record what the library passed and choose what the host answers.

/// QORGetFileInfo: the result code, and the mode to put into the record.
QORHOST_API void OverrideGetFileInfo(std::function<int(const std::string& path, unsigned& mode)>);
/// QORIdenticaleFile: the result code.
QORHOST_API void OverrideIdenticalFile(
    std::function<long(const std::string& first, const std::string& second)>);
/// QORFCopy: the result code; nothing is copied.
QORHOST_API void OverrideFCopy(
    std::function<long(const std::string& source, const std::string& target, int flags)>);
/// FindDoc: the result code; found holds the found path on entry and is given back.
QORHOST_API void OverrideFindDoc(std::function<long(const std::string& searchOrder,
                                                    std::string& found, const std::string& path)>);
/// StorageToSearchOrder: the result code; found and flag are given back.
QORHOST_API void OverrideStorageToSearchOrder(
    std::function<long(const std::string& path, std::string& found, unsigned char& flag)>);
///@{
/// The heap-string functions: std::nullopt leaves the caller's pointer null.
QORHOST_API void OverrideGetRealPath(
    std::function<std::optional<std::string>(const std::string& path)>);
QORHOST_API void OverrideReversePathToDLName(
    std::function<std::optional<std::string>(const std::string& directory)>);
QORHOST_API void OverrideMakeLogicalPath(
    std::function<std::optional<std::string>(const std::string& dlName,
                                             const std::string& fileName)>);
///@}
/// GetFileExtensionName: the extension to give.
QORHOST_API void OverrideFileExtensionName(std::function<std::string(const std::string& path)>);

// ---- object modeler: documents, session and reporter, late-type objects ----

/// Stand-in interfaces handed out (protection, reporter, error, alias) still alive.
QORHOST_API int LiveInterfaces();
/// QORObject instances still alive.
QORHOST_API int LiveObjects();

/// A new document with one reference for the caller and the given protection state.
/// Its protection interface records each setter call in the journal
/// ("QORIObjectProtection::SetProtection": application, protection, further).
QORHOST_API QORDocument* NewDocument(int32_t protection);
/// The document's protection state now.
QORHOST_API int32_t DocumentProtection(const QORDocument* document);
/// Results the document gives: its QueryInterface for the protection interface, the
/// protection query and the setter. A negative result makes the operation fail.
struct ProtectionResults {
  long queryInterface = 0;  ///< of QueryInterface for the protection interface
  long query = 0;           ///< of the protection query
  long setter = 0;          ///< of the setter
};
/// Makes the document give these results from now on.
QORHOST_API void SetProtectionResults(QORDocument* document, ProtectionResults results);
/// Setter calls made on the document so far.
QORHOST_API int ProtectionSetterCalls(const QORDocument* document);

/// A new object with one reference for the caller, answering QORIAlias with alias, or
/// answering no alias interface when alias is std::nullopt.
QORHOST_API QORBaseUnknown* NewObject(std::optional<std::string> alias);

/// The session: absent (GetPtrSession gives null), without reporter, or with a reporter
/// that hands out no error interface or gives addResult from its error-adding operation.
///@{
QORHOST_API void SetSessionPresent(bool present);
QORHOST_API void SetReporterPresent(bool present);
QORHOST_API void SetReporterGivesErrorInterface(bool gives);
QORHOST_API void SetReporterAddResult(long result);
///@}
/// An error added to the reporter.
struct ReportedError {
  std::string alias;                      ///< the alias the error was added for
  int code = 0;                           ///< the error's integer
  std::optional<std::string> text;        ///< the first text; none when it was null
  std::optional<std::string> secondText;  ///< the second text; none when it was null
  QORError* error = nullptr;              ///< the host's record of the error
};
/// Every error added to the reporter since the last Reset, in order.
QORHOST_API std::vector<ReportedError> ReportedErrors();

// ---- adapters: the Tie functions and the interface dictionary ----

/// The next succeeding class allocations work, the failing ones after them give null
/// (for a failure deep inside one call, such as an adapter's meta class).
QORHOST_API void FailAllocationsAfter(int succeeding, int failing);

/// A factory for an interface on a late type, as the tests' own host implementations:
/// QueryInterface on a QORObject of lateType for iid calls factory(object, null), asks
/// what it gives for iid and releases it. Removed again by Reset.
QORHOST_API void RegisterFactory(const std::string& lateType, const IID& iid,
                                 QORBaseUnknown* (*factory)(QORBaseUnknown*, QORBaseUnknown*));

/// One QORFillDictionary registration.
struct DictionaryEntry {
  std::string lateType;       ///< the late type of the implementation meta class
  std::string interfaceName;  ///< the name of the interface meta class
  IID iid{};                  ///< the interface's identifier
  /// The factory, the reserved pointer and the mode, as given.
  QORBaseUnknown* (*factory)(QORBaseUnknown*, QORBaseUnknown*) = nullptr;
  void* reserved = nullptr;  ///< as given
  int mode = 0;              ///< as given
};
/// Every QORFillDictionary registration of the process, in order (never removed).
QORHOST_API std::vector<DictionaryEntry> DictionaryEntries();

/// The journal's rendering of a pointer argument ("null" or the address) and of an
/// identifier argument.
///@{
QORHOST_API std::string ArgText(const void* pointer);
QORHOST_API std::string ArgText(const IID& iid);
///@}

/// The meta class of className when one was built, without building one.
QORHOST_API QORMetaClass* FindMetaClass(const char* className);

/// true: Tie_Construct gives the stand-in's adapter context instead of null. Run on that
/// context saves its slot, points the slot at the implementation and gives it back.
QORHOST_API void SetTieContextEnabled(bool enabled);
/// The slot of the stand-in's adapter context, which every forwarded call must leave as
/// it found it.
///@{
QORHOST_API void* TieContextSlot();
QORHOST_API void SetTieContextSlot(void* value);
///@}
/// The result the four dispatch forwarders give (E_NOTIMPL at load).
QORHOST_API void SetTieDispatchResult(long result);

}  // namespace qorhost::control
