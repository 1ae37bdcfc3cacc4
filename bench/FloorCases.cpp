// The floors as benchmark cases, each on the same file as its library case.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "BenchData.h"
#include "BenchInputs.h"
#include "ContractFloors.h"
#include "Floors.h"
#include "LookupSetup.h"
#include "SameWorkFloors.h"

namespace qorvri::bench {
namespace {

// The same host lists as the library's, built with and without the line copies. Freeing
// the lists is the caller's work, so it is left out of the time, as in the library case.
template <FloorResult (*Read)(const char*, QORListValQORUnicodeString&,
                              QORListValQORUnicodeString&)>
void AttributesHost(benchmark::State& state) {
  const std::string path = AttributesPath(DataDir());
  FloorResult result;
  for (auto _ : state) {
    auto names = std::make_unique<QORListValQORUnicodeString>();
    auto values = std::make_unique<QORListValQORUnicodeString>();
    result = Read(path.c_str(), *names, *values);
    state.PauseTiming();
    names.reset();
    values.reset();
    state.ResumeTiming();
  }
  if (!result.ok || result.records != kAttributeLines) state.SkipWithError("attributes not read");
  state.SetItemsProcessed(state.iterations() * kAttributeLines);
}

void Attributes_samework(benchmark::State& state) {
  const std::string file = AttributesPath(DataDir());
  const QORUnicodeString path(file.c_str());
  int status = -1;
  long pairs = 0;
  for (auto _ : state) {
    auto names = std::make_unique<QORListValQORUnicodeString>();
    auto values = std::make_unique<QORListValQORUnicodeString>();
    status = AttributesFloor(path, *names, *values);
    pairs = values->Size();
    state.PauseTiming();
    names.reset();
    values.reset();
    state.ResumeTiming();
  }
  if (status != 0 || pairs != kAttributeLines) state.SkipWithError("attributes not read");
  state.SetItemsProcessed(state.iterations() * kAttributeLines);
}

void Attributes_nocopies(benchmark::State& state) {
  AttributesHost<ReadAttributesHostDirect>(state);
}

void Attributes_bare(benchmark::State& state) {
  const std::string path = AttributesPath(DataDir());
  FloorResult result;
  for (auto _ : state) {
    result = ReadAttributesBare(path.c_str());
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

void Axis_samework(benchmark::State& state) {
  const std::string file = AxisPath(DataDir());
  const QORUnicodeString path(file.c_str());
  QORRawCollPV axes;
  QORListValQORUnicodeString names;
  int status = -1;
  int count = 0;
  int named = 0;
  for (auto _ : state) {
    // The floor empties both lists inside the time, as GetAxis does; the records are
    // the caller's, released outside it, as in the library case.
    status = AxisFloor(path, count, axes, &names);
    named = names.Size();
    state.PauseTiming();
    for (int i = 1; i <= axes.Size(); ++i) delete[] static_cast<double*>(axes[i]);
    state.ResumeTiming();
  }
  if (status != 0 || count != kAxisSystems || named != kAxisSystems)
    state.SkipWithError("axes not read");
  state.SetItemsProcessed(state.iterations() * kAxisSystems);
}

// Not a floor: the C library's stdio (fscanf + strtod) reading the same numbers, slower
// than the library; kept to show what the obvious C code costs.
void Axis_fscanf(benchmark::State& state) {
  const std::string path = AxisPath(DataDir());
  FloorResult result;
  for (auto _ : state) {
    result = ReadAxisBare(path.c_str());
    benchmark::DoNotOptimize(result.checksum);
  }
  if (!result.ok || result.records != kAxisSystems) state.SkipWithError("axes not read");
  state.SetItemsProcessed(state.iterations() * kAxisSystems);
}

void Writer_samework(benchmark::State& state) {
  std::vector<std::string> names, values;
  WriterPairs(kWriterPairs, names, values);
  QORListValQORUnicodeString hostNames, hostValues;
  for (size_t i = 0; i < names.size(); ++i) {
    hostNames.Append(QORUnicodeString(names[i].c_str()));
    hostValues.Append(QORUnicodeString(values[i].c_str()));
  }
  // The library case names its folder in the environment; the same environment here,
  // since the trace test reads it twice a pair and every variable lengthens that search.
  setenv("QORHOST_TEMP_DIRECTORY", DataDir().c_str(), 1);
  QORUnicodeString path;
  for (auto _ : state)
    if (WriterFloor(hostNames, hostValues, path) != 0) state.SkipWithError("cannot write");
  state.SetItemsProcessed(state.iterations() * kWriterPairs);
}

// fprintf of std::string pairs, each line flushed: what the C library alone costs.
void Writer_fprintf(benchmark::State& state) {
  std::vector<std::string> names, values;
  WriterPairs(kWriterPairs, names, values);
  const std::string path = DataDir() + "/floor-ExternalProperties.txt";
  for (auto _ : state)
    if (!WriteFloor(path.c_str(), names, values)) state.SkipWithError("cannot write");
  state.SetItemsProcessed(state.iterations() * kWriterPairs);
}

// One pass over the narrow form of a long path; range(0) is 1 for a path with a
// character that is not ASCII.
void Path_floor(benchmark::State& state) {
  const QORUnicodeString input(LongPath(state.range(0) != 0).c_str());
  QORUnicodeString path;
  for (auto _ : state) {
    state.PauseTiming();
    path = input;
    state.ResumeTiming();
    ReplaceSlashesFloor(path);
  }
  if (path.SearchSubString(QORUnicodeString("/"), 0, QORSearchLast) >= 0)
    state.SkipWithError("slashes left");
  state.SetItemsProcessed(state.iterations());
}

// The same host calls as a lookup makes, around an unordered_map.
void Lookup_floor(benchmark::State& state) {
  const int keys = static_cast<int>(state.range(0));
  const CorrespondenceFloor* table = FloorTable(keys);
  if (table == nullptr) {
    state.SkipWithError("table not read");
    return;
  }
  const int distinct = static_cast<int>(state.range(1));
  const std::vector<QORUnicodeString>& queries = HostQueries(keys, distinct);
  QORUnicodeString out;
  size_t i = 0;
  for (auto _ : state) {
    table->Lookup(queries[i++ & static_cast<size_t>(distinct - 1)], out);
    benchmark::DoNotOptimize(out.ConvertToChar());
  }
  state.SetItemsProcessed(state.iterations());
}

// What the host's string work costs: the same lookups on plain char strings, none of
// the host's calls.
void Lookup_rawfloor(benchmark::State& state) {
  const int keys = static_cast<int>(state.range(0));
  const LookupFloor& table = RawFloorTable(keys);
  if (table.Size() != static_cast<size_t>(keys)) {
    state.SkipWithError("table not read");
    return;
  }
  const int distinct = static_cast<int>(state.range(1));
  const std::vector<std::string>& queries = NarrowQueries(keys, distinct);
  std::string out;
  size_t i = 0;
  for (auto _ : state) {
    table.Lookup(queries[i++ & static_cast<size_t>(distinct - 1)].c_str(), out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(Attributes_samework)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Attributes_nocopies)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Attributes_bare)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Attributes_cppstrings)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Axis_samework)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Axis_fscanf)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Writer_samework)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Writer_fprintf)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Path_floor)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(Lookup_floor)
    ->ArgsProduct({{10, 1000, 10000, 1000000}, {kQueriesHot, kQueriesSpread}})
    ->UseRealTime();
BENCHMARK(Lookup_rawfloor)
    ->ArgsProduct({{10, 1000, 10000, 1000000}, {kQueriesHot, kQueriesSpread}})
    ->UseRealTime();

}  // namespace
}  // namespace qorvri::bench
