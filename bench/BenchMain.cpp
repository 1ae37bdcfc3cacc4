// qorvri_bench: the library cases and their floors. Run by the driver (report.py),
// or by hand with Google Benchmark's own flags.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "BenchData.h"

int main(int argc, char** argv) {
  // The stand-in's settings the cases depend on: no trace, and paths named as they are.
  unsetenv("QORHOST_TRACE");
  unsetenv("QORHOST_SUPPORT_DLNAME");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (qorvri::bench::DataDir().empty()) {
    std::fprintf(stderr, "cannot write the benchmark inputs\n");
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  qorvri::bench::RemoveGeneratedDataDir();
  return 0;
}
