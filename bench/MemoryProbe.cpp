// qorvri_bench_memory library|floor FILE: reads an attributes file once, with
// GetListOfAttributes or with its same-work floor (AttributesFloor: the same line
// copies, then the same two host lists), in a process of its own and prints, as
// JSON, how much memory the read took at its peak and how much the returned lists keep,
// against the bytes of text they return.
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "ContractFloors.h"
#include "ProcessMemory.h"
#include "QORMisc.h"

using qorvri::bench::PeakKiB;
using qorvri::bench::ResidentKiB;

namespace {

size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

}  // namespace

int main(int argc, char** argv) {
  const bool floor = argc == 3 && std::strcmp(argv[1], "floor") == 0;
  if (argc != 3 || (!floor && std::strcmp(argv[1], "library") != 0)) {
    std::fprintf(stderr, "usage: %s library|floor ATTRIBUTES-FILE\n", argv[0]);
    return 2;
  }
  const QORUnicodeString path(argv[2]);
  auto* names = new QORListValQORUnicodeString();
  auto* values = new QORListValQORUnicodeString();

  const long residentBefore = ResidentKiB();
  const size_t heapBefore = HeapInUse();
  const int status = floor ? qorvri::bench::AttributesFloor(path, *names, *values)
                           : QORMisc::GetListOfAttributes(path, *names, *values);
  const long peak = PeakKiB();
  const size_t heapAfter = HeapInUse();

  long textBytes = 0;
  for (int i = 1; i <= names->Size(); ++i)
    textBytes += static_cast<long>(std::strlen((*names)[i].ConvertToChar()) +
                                   std::strlen((*values)[i].ConvertToChar()));
  std::printf(
      "{\"status\": %d, \"pairs\": %d, \"text_bytes\": %ld, \"peak_bytes\": %ld, "
      "\"retained_bytes\": %zu}\n",
      status, names->Size(), textBytes, (peak - residentBefore) * 1024, heapAfter - heapBefore);
  delete names;
  delete values;
  return status == 0 ? 0 : 1;
}
