// A process that does not link the library and loads it at run time, as the host does:
// loading alone registers the project-flag factory and builds nothing else.
#include <gtest/gtest.h>

#include <cstdio>

#include "LoadState.h"

namespace {

qorvri::test::LibraryHandle Load() {
#if defined(_WIN32)
  return LoadLibraryA(QORVRI_LIBRARY_FILE_NAME);
#else
  return dlopen(QORVRI_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
#endif
}

// One test: the state before loading is what makes the state after it meaningful.
TEST(DynamicLoad, LoadingRegistersTheFactoryAndNothingElse) {
  ASSERT_TRUE(qorhost::control::DictionaryEntries().empty());
  ASSERT_EQ(qorhost::control::FindMetaClass("QORCrossmodContProjFlag"), nullptr);

  qorvri::test::LibraryHandle library = Load();
  ASSERT_NE(library, nullptr);
  void* factory =
      qorvri::test::LibrarySymbol(library, "CreateTIEQORIProjectFlagQORCrossmodContProjFlag");
  ASSERT_NE(factory, nullptr);
  qorvri::test::ExpectRegisteredAtLoad(factory);
  // The library stays loaded: its registration is not undone at unload.
  if (!qorvri::test::ExpectStoreUntouched(library))
    std::printf("note: %s; its statics were not checked\n", qorvri::test::kNoStore);
}

}  // namespace
