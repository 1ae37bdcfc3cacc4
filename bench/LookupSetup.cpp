// The lookup cases' tables and queries, one of each per process.
#include "LookupSetup.h"

#include <map>
#include <memory>
#include <utility>

#include "BenchData.h"
#include "BenchInputs.h"

namespace qorvri::bench {

const CorrespondenceFloor* FloorTable(int keys) {
  static std::map<int, std::unique_ptr<CorrespondenceFloor>> tables;
  auto& table = tables[keys];
  if (!table) {
    // The bench tables' entries are the same whichever load reads them (bench_floor_tests
    // holds the two loads to each other), and this one needs no variable.
    table = std::make_unique<CorrespondenceFloor>();
    if (!table->LoadObvious(CorrespondencePath(DataDir(), keys).c_str()) || table->Size() != keys)
      return nullptr;
  }
  return table->Size() == keys ? table.get() : nullptr;
}

const LookupFloor& RawFloorTable(int keys) {
  static std::map<int, std::unique_ptr<LookupFloor>> tables;
  auto& table = tables[keys];
  if (!table) table = std::make_unique<LookupFloor>(CorrespondencePath(DataDir(), keys).c_str());
  return *table;
}

const std::vector<std::string>& NarrowQueries(int keys, int distinct) {
  static std::map<std::pair<int, int>, std::vector<std::string>> queries;
  auto& found = queries[{keys, distinct}];
  if (found.empty()) found = LookupQueries(keys, distinct);
  return found;
}

const std::vector<QORUnicodeString>& HostQueries(int keys, int distinct) {
  static std::map<std::pair<int, int>, std::vector<QORUnicodeString>> queries;
  auto& found = queries[{keys, distinct}];
  if (found.empty())
    for (const std::string& q : NarrowQueries(keys, distinct)) found.emplace_back(q.c_str());
  return found;
}

}  // namespace qorvri::bench
