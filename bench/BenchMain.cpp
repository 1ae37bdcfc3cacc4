// qorvri_bench: the library cases and their floors. Run by the driver (report.py),
// or by hand with Google Benchmark's own flags.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "BenchData.h"

int main(int argc, char** argv) {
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
