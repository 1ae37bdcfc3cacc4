// qorvri_bench_inputs DIR: writes the benchmark inputs into DIR, for the driver and
// for the Python script to read the same files as the benchmarks.
#include <cstdio>
#include <filesystem>

#include "BenchInputs.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(argv[1], ec);
  if (ec || !qorvri::bench::WriteStandardSet(argv[1])) {
    std::fprintf(stderr, "cannot write the inputs into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
