// What loading the library must leave behind, checked by the process that links it and
// by the process that loads it at run time.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "QORBaseUnknown.h"
#include "QORHostControl.h"

#if defined(_WIN32)
#  include <windows.h>
#else
#  include <dlfcn.h>
#endif

namespace qorvri::test {

#if defined(_WIN32)
using LibraryHandle = HMODULE;
inline void* LibrarySymbol(LibraryHandle library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(library, name));
}
#else
using LibraryHandle = void*;
inline void* LibrarySymbol(LibraryHandle library, const char* name) { return dlsym(library, name); }
#endif

// Exported names of the component store's two statics.
#if defined(_MSC_VER)
constexpr const char* kStoreUnique = "?_unique@QORStoreCurrentCompInfo@@1PEAV1@EA";
constexpr const char* kStoreMeta = "?meta_object@QORStoreCurrentCompInfo@@0PEAVQORMetaClass@@EA";
#else
constexpr const char* kStoreUnique = "_ZN23QORStoreCurrentCompInfo7_uniqueE";
constexpr const char* kStoreMeta = "_ZN23QORStoreCurrentCompInfo11meta_objectE";
#endif

// The implementation meta class exists and exactly one dictionary entry is registered:
// the library's factory for QORIProjectFlag on CrossmodDataCont, with null and 1.
inline void ExpectRegisteredAtLoad(void* factory) {
  QORMetaClass* meta = qorhost::control::FindMetaClass("QORCrossmodContProjFlag");
  ASSERT_NE(meta, nullptr);
  EXPECT_EQ(meta->GetTypeOfClass(), 3);
  EXPECT_STREQ(meta->GetLateType(), "CrossmodDataCont");
  EXPECT_STREQ(meta->GetFramework(), "VireonInterfaces");

  const auto entries = qorhost::control::DictionaryEntries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].lateType, "CrossmodDataCont");
  EXPECT_EQ(entries[0].interfaceName, "QORIProjectFlag");
  EXPECT_EQ(reinterpret_cast<void*>(entries[0].factory), factory);
  EXPECT_EQ(entries[0].reserved, nullptr);
  EXPECT_EQ(entries[0].mode, 1);
  // Nothing was allocated through the class allocation: no adapter, no store.
  EXPECT_EQ(qorhost::control::AllocationCount(), 0);
}

// The store's instance and meta class are still null. False when the library has
// neither of them to check (a build without the component store).
inline bool ExpectStoreUntouched(LibraryHandle library) {
  auto* unique = static_cast<void**>(LibrarySymbol(library, kStoreUnique));
  auto* meta = static_cast<void**>(LibrarySymbol(library, kStoreMeta));
  if (unique == nullptr && meta == nullptr) return false;
  EXPECT_NE(unique, nullptr);
  EXPECT_NE(meta, nullptr);
  if (unique != nullptr) {
    EXPECT_EQ(*unique, nullptr);
  }
  if (meta != nullptr) {
    EXPECT_EQ(*meta, nullptr);
  }
  return true;
}

constexpr const char* kNoStore = "QORStoreCurrentCompInfo is not part of this build of the library";

}  // namespace qorvri::test
