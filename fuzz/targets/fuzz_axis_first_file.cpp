// The axis reader as the first and the second call of a process: each input is read in
// a child forked from a parent that never read an axis file, so its name switch is
// still undecided. The first call decides it (by the first name line or "**endaxis" it
// reads), and a second call on the same file sees that decision. libFuzzer sees no
// coverage from the children, so this target mutates its seeds without guidance; the
// two other axis targets fuzz the decided states with guidance.
#include <cstdint>
#include <string>

#include "AxisModel.h"
#include "AxisTarget.h"
#include "FuzzSupport.h"

namespace {

using namespace qorvri::fuzz;

void FirstAndSecondCall(const std::string& bytes) {
  const std::string& path =
      WriteScratch(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  const AxisCall first = CallGetAxis(path, true, true);
  const AxisCall second = CallGetAxis(path, false, true);
  for (const AxisCall* c : {&first, &second}) {
    FUZZ_CHECK(c->status == 0 || c->status == 2 || c->status == 3);
    if (c->status != 0) FUZZ_CHECK(c->count == 0);
  }
  // The axes do not depend on the switch; the names of the second call are all or none.
  FUZZ_CHECK(first.status == second.status && first.count == second.count);
  FUZZ_CHECK(second.names.empty() || second.names.size() >= first.names.size());
  if (!AxisInDomain(bytes)) return;
  int mode = -1;
  const AxisExpected e1 = AxisModel(bytes, mode, true);
  FUZZ_CHECK(first.status == e1.status);
  FUZZ_CHECK(first.names == e1.names);
  const AxisExpected e2 = AxisModel(bytes, mode, true);
  FUZZ_CHECK(second.names == e2.names);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  InitialiseProcess();
  NoMemoryWatchThread(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RunInChild(FirstAndSecondCall, std::string(reinterpret_cast<const char*>(data), size),
             SampleLeakCheck());
  return 0;
}
