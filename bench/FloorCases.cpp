// The raw floors as benchmark cases, each on the same file as its library case.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchData.h"
#include "BenchInputs.h"
#include "Floors.h"

namespace qorvri::bench {
namespace {

void Attributes_floor(benchmark::State& state) {
  const std::string path = AttributesPath(DataDir());
  FloorResult result;
  for (auto _ : state) {
    result = ReadAttributesFloor(path.c_str());
    benchmark::DoNotOptimize(result.checksum);
  }
  if (!result.ok || result.records != kAttributeLines) state.SkipWithError("attributes not read");
  state.SetItemsProcessed(state.iterations() * kAttributeLines);
}

void Attributes_cppstrings(benchmark::State& state) {
  const std::string path = AttributesPath(DataDir());
  FloorResult result;
  for (auto _ : state) {
    auto names = std::make_unique<std::vector<std::string>>();
    auto values = std::make_unique<std::vector<std::string>>();
    result = ReadAttributesToStrings(path.c_str(), *names, *values);
    state.PauseTiming();
    names.reset();
    values.reset();
    state.ResumeTiming();
  }
  if (!result.ok || result.records != kAttributeLines) state.SkipWithError("attributes not read");
  state.SetItemsProcessed(state.iterations() * kAttributeLines);
}

void Axis_floor(benchmark::State& state) {
  const std::string path = AxisPath(DataDir());
  FloorResult result;
  for (auto _ : state) {
    result = ReadAxisFloor(path.c_str());
    benchmark::DoNotOptimize(result.checksum);
  }
  if (!result.ok || result.records != kAxisSystems) state.SkipWithError("axes not read");
  state.SetItemsProcessed(state.iterations() * kAxisSystems);
}

void Writer_floor(benchmark::State& state) {
  std::vector<std::string> names, values;
  WriterPairs(kWriterPairs, names, values);
  const std::string path = DataDir() + "/floor-ExternalProperties.txt";
  for (auto _ : state)
    if (!WriteFloor(path.c_str(), names, values)) state.SkipWithError("cannot write");
  state.SetItemsProcessed(state.iterations() * kWriterPairs);
}

void Lookup_floor(benchmark::State& state) {
  const int keys = static_cast<int>(state.range(0));
  const LookupFloor table(CorrespondencePath(DataDir(), keys).c_str());
  if (table.Size() != static_cast<size_t>(keys)) {
    state.SkipWithError("table not read");
    return;
  }
  const int distinct = static_cast<int>(state.range(1));
  const std::vector<std::string> queries = LookupQueries(keys, distinct);
  std::string out;
  size_t i = 0;
  for (auto _ : state) {
    table.Lookup(queries[i++ & static_cast<size_t>(distinct - 1)].c_str(), out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(Attributes_floor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Attributes_cppstrings)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Axis_floor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Writer_floor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Lookup_floor)
    ->ArgsProduct({{10, 1000, 10000}, {kQueriesHot, kQueriesSpread}})
    ->UseRealTime();

}  // namespace
}  // namespace qorvri::bench
