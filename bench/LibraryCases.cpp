// The library's readers, writer and name lookup, called as a translator calls them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "BenchData.h"
#include "BenchInputs.h"
#include "Floors.h"
#include "LookupSetup.h"
#include "QORMisc.h"
#include "QORVriIntServices.h"
#include "SameWorkFloors.h"

namespace qorvri::bench {
namespace {

void Attributes_library(benchmark::State& state) {
  const std::string file = AttributesPath(DataDir());
  const QORUnicodeString path(file.c_str());
  int status = -1;
  long pairs = 0;
  for (auto _ : state) {
    // Fresh lists each time, as a translator passes them; freeing 1,000,000 strings
    // is the caller's work, so it is left out of the time.
    auto names = std::make_unique<QORListValQORUnicodeString>();
    auto values = std::make_unique<QORListValQORUnicodeString>();
    status = QORMisc::GetListOfAttributes(path, *names, *values);
    pairs = values->Size();
    state.PauseTiming();
    names.reset();
    values.reset();
    state.ResumeTiming();
  }
  if (status != 0 || pairs != kAttributeLines) state.SkipWithError("attributes not read");
  state.SetItemsProcessed(state.iterations() * kAttributeLines);
}

void Axis_library(benchmark::State& state) {
  const std::string file = AxisPath(DataDir());
  const QORUnicodeString path(file.c_str());
  QORRawCollPV axes;
  QORListValQORUnicodeString names;
  int status = -1;
  int count = 0;
  int named = 0;
  for (auto _ : state) {
    // GetAxis empties both lists, the previous call's 100,000 names included: that is
    // its work. The records are the caller's, released outside the time, as the floor's.
    status = QORMisc::GetAxis(path, count, axes, &names);
    named = names.Size();
    state.PauseTiming();
    for (int i = 1; i <= axes.Size(); ++i) delete[] static_cast<double*>(axes[i]);
    state.ResumeTiming();
  }
  // The first call of the process meets a name line before any end marker, so names
  // are collected from then on.
  if (status != 0 || count != kAxisSystems || named != kAxisSystems)
    state.SkipWithError("axes not read");
  state.SetItemsProcessed(state.iterations() * kAxisSystems);
}

void Writer_library(benchmark::State& state) {
  std::vector<std::string> names, values;
  WriterPairs(kWriterPairs, names, values);
  QORListValQORUnicodeString hostNames, hostValues;
  for (size_t i = 0; i < names.size(); ++i) {
    hostNames.Append(QORUnicodeString(names[i].c_str()));
    hostValues.Append(QORUnicodeString(values[i].c_str()));
  }
  setenv("QORHOST_TEMP_DIRECTORY", DataDir().c_str(), 1);
  QORUnicodeString written;
  int status = -1;
  for (auto _ : state) status = QORMisc::CreateExtPropFile(hostNames, hostValues, written);
  if (status != 0) state.SkipWithError("cannot write");
  state.SetItemsProcessed(state.iterations() * kWriterPairs);
}

void Path_library(benchmark::State& state) {
  const QORUnicodeString input(LongPath(state.range(0) != 0).c_str());
  QORUnicodeString path;
  for (auto _ : state) {
    state.PauseTiming();
    path = input;
    state.ResumeTiming();
    QORVriIntServices::CheckAndChangeDirDel(path);
  }
  QORUnicodeString expected(input);
  ReplaceSlashesFloor(expected);
  if (path != expected) state.SkipWithError("the library's path differs from the floor's");
  state.SetItemsProcessed(state.iterations());
}

// The table is loaded once per process, so one process serves one table size; the
// driver runs each size with its own filter.
void Lookup_library(benchmark::State& state) {
  static int loadedKeys = 0;
  static bool checked = false;
  const int keys = static_cast<int>(state.range(0));
  if (loadedKeys == 0) {
    setenv("TALVEXATTRIBUTECORRESPONDENCE", CorrespondencePath(DataDir(), keys).c_str(), 1);
    loadedKeys = keys;
  } else if (loadedKeys != keys) {
    state.SkipWithError("one table size per process: filter the run with /<size>/");
    return;
  }
  const int distinct = static_cast<int>(state.range(1));
  const std::vector<QORUnicodeString>& queries = HostQueries(keys, distinct);
  QORUnicodeString out;
  if (!checked) {
    // The first call loads the table; every answer must be the floor's.
    const CorrespondenceFloor* floor = FloorTable(keys);
    if (floor == nullptr) {
      state.SkipWithError("table not read");
      return;
    }
    QORUnicodeString expected;
    for (const QORUnicodeString& query : queries) {
      QORMisc::QORGetNameCorrespondence(const_cast<QORUnicodeString&>(query), out);
      floor->Lookup(query, expected);
      if (out != expected) {
        state.SkipWithError("the library's answer differs from the floor's");
        return;
      }
    }
    checked = true;
  }
  std::vector<QORUnicodeString> names(queries);
  size_t i = 0;
  for (auto _ : state) {
    QORMisc::QORGetNameCorrespondence(names[i++ & static_cast<size_t>(distinct - 1)], out);
    benchmark::DoNotOptimize(out.ConvertToChar());
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(Attributes_library)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Axis_library)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Writer_library)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Path_library)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(Lookup_library)
    ->ArgsProduct({{10, 1000, 10000, 1000000}, {kQueriesHot, kQueriesSpread}})
    ->UseRealTime();

}  // namespace
}  // namespace qorvri::bench
