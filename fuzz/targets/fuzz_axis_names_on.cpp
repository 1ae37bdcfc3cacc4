// The axis reader in a process whose name switch was turned on by its first file.
#include "AxisTarget.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qorvri::fuzz::InitialiseProcess();
  qorvri::fuzz::DecideNameSwitch(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qorvri::fuzz::CheckAxisInput(data, size, true);
  return 0;
}
