// The project-flag implementation of the data container and its meta class.
#include "QORCrossmodContProjFlag.h"

#include <mutex>
#include <new>

#include "MetaClassOnce.h"
#include "NoThrow.h"
#include "QORUnicodeString.h"

QORMetaClass* QORCrossmodContProjFlag::meta_object = nullptr;

QORCrossmodContProjFlag::~QORCrossmodContProjFlag() = default;

QORMetaClass* QORCrossmodContProjFlag::MetaObject() {
  static std::mutex lock;
  return qorvri::MetaClassOnce(meta_object, lock, [] {
    return fct_RetrieveMetaObject("QORCrossmodContProjFlag", TypeOfClassDataExtension,
                                  QORBaseUnknown::MetaObject(), "CrossmodDataCont",
                                  "VireonInterfaces", sizeof(QORCrossmodContProjFlag));
  });
}

QORMetaClass* QORCrossmodContProjFlag::GetMetaObject() const { return MetaObject(); }

const char* QORCrossmodContProjFlag::IsA() const { return qorvri::MetaClassName(MetaObject()); }

int QORCrossmodContProjFlag::IsAKindOf(const char* className) const {
  return qorvri::MetaClassIsAKindOf(MetaObject(), className);
}

QORBaseUnknown* QORCrossmodContProjFlag::CreateItself() {
  return qorvri::NoThrow(nullptr, [&] {
    // The class allocation gives null instead of throwing; nothing is built then. A
    // constructor that throws gives the memory back.
    return new QORCrossmodContProjFlag();
  });
}

QORListValQORUnicodeString* QORCrossmodContProjFlag::GetProjectFlag() {
  return NewProjectFlagList();
}

QORListValQORUnicodeString* QORCrossmodContProjFlag::GetProjectFlagList() {
  return NewProjectFlagList();
}

QORListValQORUnicodeString* QORCrossmodContProjFlag::NewProjectFlagList() {
  // Plain heap, so that the caller's plain delete matches.
  auto* list = new (std::nothrow) QORListValQORUnicodeString(1);
  if (list == nullptr) return nullptr;
  try {
    list->Append(QORUnicodeString("Crossmod RVX7"));
  } catch (...) {
    // The host gives no half-built answer and no exception leaves the library.
    delete list;
    return nullptr;
  }
  return list;
}
