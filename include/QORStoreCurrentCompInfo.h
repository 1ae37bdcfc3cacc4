/// @file
/// QORStoreCurrentCompInfo: the process-wide record of the component being generated:
/// its path, part number, external links and generation parameters.
#pragma once

#include <cstdint>

#include "QORBaseUnknown.h"
#include "QORUnicodeString.h"
#include "QORVriToolsExport.h"

/// No exception leaves a member. When memory runs out (or the host fails), a member with a
/// long result gives E_FAIL and leaves the store as it was; a getter then leaves its
/// out-argument empty.
class QORVRITOOLS_API QORStoreCurrentCompInfo : public QORBaseUnknown {
 public:
  /// An empty store: no item present. It does not become the process-wide instance.
  QORStoreCurrentCompInfo();
  /// A new component holding copies of other's items and presence flags; out of memory,
  /// an empty store (every item missing).
  QORStoreCurrentCompInfo(const QORStoreCurrentCompInfo& other);
  /// Clears the process-wide instance pointer when it points to this object.
  virtual ~QORStoreCurrentCompInfo();
  /// Copies the items and flags of other (nothing when other is *this); returns *this.
  /// Out of memory, *this keeps all it held.
  QORStoreCurrentCompInfo& operator=(const QORStoreCurrentCompInfo& other);

  /// The process-wide instance, created on first use; each call hands the caller one
  /// reference to release. Null when it cannot be allocated or built (a later call tries
  /// again). May be called from any number of threads at once, also while the last
  /// reference is being released: there is only ever one process-wide instance, and a
  /// caller never gets one that is being destroyed. The items of one store are not
  /// guarded: callers that share the instance across threads serialise their Set, Add,
  /// Get and ResetInfo calls.
  static QORStoreCurrentCompInfo* GetInstance();
  /// Always null: the store is reached through GetInstance.
  static QORBaseUnknown* CreateItself();
  /// Class identifier, class name and meta class of the store (created once, on first
  /// need, also when several threads need it at once). When the host cannot build the
  /// meta class: the null identifier, "" and null (a later call asks again).
  ///@{
  static const GUID& ClassId();
  static const char* ClassName();
  static QORMetaClass* MetaObject();
  ///@}

  /// The store's meta class, the same as MetaObject().
  QORMetaClass* GetMetaObject() const override;
  /// The store's class name, the same as ClassName().
  const char* IsA() const override;
  /// Non-zero when the store is of the kind named; 0 without a meta class.
  int IsAKindOf(const char* className) const override;

  /// Records the path (an empty one too); S_OK.
  long SetCurrentPath(const QORUnicodeString& path);
  /// S_OK with the path recorded, or E_FAIL with path "" when none was recorded since
  /// construction or the last ResetInfo.
  long GetCurrentPath(QORUnicodeString& path);
  /// Records a non-empty part number (S_OK); E_FAIL and no change for an empty one.
  long SetCurrentPartNumber(const QORUnicodeString& number);
  /// S_OK with the part number recorded, or E_FAIL with number "" when none was recorded
  /// since construction or the last ResetInfo.
  long GetCurrentPartNumber(QORUnicodeString& number);
  /// Appends a non-empty link (S_OK); E_FAIL and no change for an empty one.
  long AddExternalLink(const QORUnicodeString& link);
  /// Appends every link of a non-empty list (S_OK); E_FAIL and no change for an empty one.
  long AddExternalLink(const QORListValQORUnicodeString& links);
  /// S_OK with each distinct link once (the store keeps the repeats), or E_FAIL with links
  /// emptied when none was added since construction or the last ResetInfo.
  long GetExternalLink(QORListValQORUnicodeString& links);
  /// Appends name, then value, both non-empty (S_OK); E_FAIL and no change otherwise.
  long AddGenerationParam(const QORUnicodeString& name, const QORUnicodeString& value);
  /// Appends a non-empty list of alternating names and values (S_OK); E_FAIL for an empty one.
  long AddGenerationParam(const QORListValQORUnicodeString& params);
  /// Appends names[i], values[i] for each name (S_OK); E_FAIL and no change when names is
  /// not empty and values has a different size. No names: nothing appended, yet S_OK and
  /// the parameters count as present.
  long AddGenerationParam(const QORListValQORUnicodeString& names,
                          const QORListValQORUnicodeString& values);
  /// S_OK with all parameters (name, value, ...) in order, or E_FAIL with params emptied
  /// when no parameter call succeeded since construction or the last ResetInfo.
  long GetGenerationParam(QORListValQORUnicodeString& params);
  /// Marks every item missing and empties the links and parameters; the path and part
  /// number text stay held (a copy carries them) but read as missing until set again. S_OK
  /// (E_FAIL only when the host cannot empty a list; every item reads as missing all the
  /// same).
  long ResetInfo();

 protected:
  /// The process-wide instance, or null when there is none.
  static QORStoreCurrentCompInfo* _unique;

 private:
  static QORMetaClass* meta_object;

  uint16_t _InfoFlags;
  QORUnicodeString _CurrentPath;
  QORUnicodeString _CurrentPartNumber;
  QORListValQORUnicodeString _ExternalLinks;
  QORListValQORUnicodeString _GenerationParams;
};
