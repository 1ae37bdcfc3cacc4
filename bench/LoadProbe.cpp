// qorvri_bench_load: the correspondence table's load and lookups, each in a process of
// its own, for the library and for its same-work floor (HostCorrespondenceFloor).
//
//   qorvri_bench_load load library|floor FILE
//     times the first lookup of the process, which loads the table from FILE, less a
//     second lookup of the same name, and prints it as JSON;
//   qorvri_bench_load lookups library|floor FILE KEYS DISTINCT CALLS
//     loads the table, then makes CALLS lookups cycling through DISTINCT names of the
//     benchmark's query set for a table of KEYS entries.
//
// The work to count lies in two functions of their own, qorvri_bench_first_call and
// qorvri_bench_lookups, so that callgrind can count them alone (--toggle-collect).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchInputs.h"
#include "QORMisc.h"
#include "SameWorkFloors.h"

#if defined(_MSC_VER)
#  define QORVRI_BENCH_NOINLINE __declspec(noinline)
#elif defined(__GNUC__)
#  define QORVRI_BENCH_NOINLINE __attribute__((noinline))
#else
#  define QORVRI_BENCH_NOINLINE
#endif

namespace {

using qorvri::bench::HostCorrespondenceFloor;

HostCorrespondenceFloor& Floor() {
  static HostCorrespondenceFloor floor;
  return floor;
}

bool useFloor = false;
const char* tableFile = nullptr;

}  // namespace

// The first lookup of the process: the library loads its table inside it; the floor
// loads its own, then looks up.
extern "C" QORVRI_BENCH_NOINLINE bool qorvri_bench_first_call(QORUnicodeString& name,
                                                              QORUnicodeString& out) {
  if (useFloor) {
    if (!Floor().Load(tableFile)) return false;
    Floor().Lookup(name, out);
  } else {
    QORMisc::QORGetNameCorrespondence(name, out);
  }
  return true;
}

extern "C" QORVRI_BENCH_NOINLINE void qorvri_bench_lookups(std::vector<QORUnicodeString>& queries,
                                                           long calls, QORUnicodeString& out) {
  const size_t mask = queries.size() - 1;
  for (long i = 0; i < calls; ++i) {
    QORUnicodeString& name = queries[static_cast<size_t>(i) & mask];
    if (useFloor)
      Floor().Lookup(name, out);
    else
      QORMisc::QORGetNameCorrespondence(name, out);
  }
}

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

int Usage(const char* self) {
  std::fprintf(stderr,
               "usage: %s load library|floor FILE\n"
               "       %s lookups library|floor FILE KEYS DISTINCT CALLS\n",
               self, self);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Usage(argv[0]);
  const bool load = std::strcmp(argv[1], "load") == 0;
  if (!load && (std::strcmp(argv[1], "lookups") != 0 || argc != 7)) return Usage(argv[0]);
  if (load && argc != 4) return Usage(argv[0]);
  useFloor = std::strcmp(argv[2], "floor") == 0;
  if (!useFloor && std::strcmp(argv[2], "library") != 0) return Usage(argv[0]);
  tableFile = argv[3];
  // The file is named as it is; no DL name is resolved on the way.
  unsetenv("QORHOST_SUPPORT_DLNAME");
  setenv("TALVEXATTRIBUTECORRESPONDENCE", tableFile, 1);

  QORUnicodeString out;
  if (load) {
    QORUnicodeString name("C:\\Data\\Parts\\no such key");
    auto start = Clock::now();
    const bool ok = qorvri_bench_first_call(name, out);
    const double first = Since(start);
    start = Clock::now();
    if (useFloor)
      Floor().Lookup(name, out);
    else
      QORMisc::QORGetNameCorrespondence(name, out);
    const double second = Since(start);
    std::printf("{\"load_seconds\": %.9f, \"lookup_seconds\": %.9f}\n", first - second, second);
    return ok && out == "no such key" ? 0 : 1;
  }

  const int keys = std::atoi(argv[4]);
  const int distinct = std::atoi(argv[5]);
  const long calls = std::atol(argv[6]);
  if (keys <= 0 || distinct <= 0 || (distinct & (distinct - 1)) != 0 || calls < 0)
    return Usage(argv[0]);
  std::vector<QORUnicodeString> queries;
  for (const std::string& q : qorvri::bench::LookupQueries(keys, distinct))
    queries.emplace_back(q.c_str());
  const bool ok = qorvri_bench_first_call(queries[0], out) && (!useFloor || Floor().Size() == keys);
  qorvri_bench_lookups(queries, calls, out);
  std::printf("{\"calls\": %ld}\n", calls);
  return ok ? 0 : 1;
}
