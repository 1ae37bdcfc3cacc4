// The axis reader in a process whose name switch was turned off by its first file.
#include "AxisTarget.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qorvri::fuzz::InitialiseProcess();
  qorvri::fuzz::DecideNameSwitch(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qorvri::fuzz::CheckAxisInput(data, size, false);
  return 0;
}
