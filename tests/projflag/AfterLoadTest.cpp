// The state right after the process has loaded the library it links: both tests only
// read, so they may share one fresh process in any order.
#include <gtest/gtest.h>

#include "LoadState.h"
#include "QORVriToolsExport.h"

namespace {

qorvri::test::LibraryHandle LinkedLibrary() {
#if defined(_WIN32)
  return GetModuleHandleA(QORVRI_LIBRARY_FILE_NAME);
#else
  return RTLD_DEFAULT;
#endif
}

TEST(AfterLoad, ProjectFlagFactoryIsRegisteredOnce) {
  qorvri::test::ExpectRegisteredAtLoad(
      reinterpret_cast<void*>(&CreateTIEQORIProjectFlagQORCrossmodContProjFlag));
}

TEST(AfterLoad, ComponentStoreIsNotBuilt) {
  if (!qorvri::test::ExpectStoreUntouched(LinkedLibrary())) GTEST_SKIP() << qorvri::test::kNoStore;
}

}  // namespace
