// The data container's project-flag extension: the class that answers QORIProjectFlag
// for objects of the late type CrossmodDataCont.
#pragma once

#include "QORBaseUnknown.h"

class QORListValQORUnicodeString;

class QORCrossmodContProjFlag : public QORBaseUnknown {
 public:
  QORCrossmodContProjFlag() = default;
  ~QORCrossmodContProjFlag() override;

  QORMetaClass* GetMetaObject() const override;
  const char* IsA() const override;
  int IsAKindOf(const char* className) const override;

  // The class's meta class, built on first need and kept for the life of the process;
  // null while the host cannot build it (IsA then gives "", IsAKindOf 0).
  static QORMetaClass* MetaObject();
  // The creation function the adapter machinery builds implementations with; null when
  // the class allocation fails or the object cannot be built.
  static QORBaseUnknown* CreateItself();

  // The project flags: a new one-entry list "Crossmod RVX7" that the caller deletes, or
  // null when it cannot be allocated. Both answer alike; nothing of the container counts.
  QORListValQORUnicodeString* GetProjectFlag();
  QORListValQORUnicodeString* GetProjectFlagList();

 private:
  static QORListValQORUnicodeString* NewProjectFlagList();

  static QORMetaClass* meta_object;
};
