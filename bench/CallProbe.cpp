// qorvri_bench_call: one side of one case, per call, in a process of its own.
//
//   qorvri_bench_call CASE SIDE DIR [CALLS]
//
// CASE is attributes, axis, writer, lookup/KEYS/DISTINCT or load/KEYS; SIDE is library,
// floor (the same-work floor of ContractFloors.h) or a reference row (ref_...). DIR holds
// the inputs of qorvri_bench_inputs. The process sets the case up, makes one warm call,
// then CALLS counted calls (3 by default; a lookup call is a batch of 100,000 lookups).
// Only the service itself lies inside the counted functions (qorvri_bench_counted_...),
// so that callgrind counts it alone (--toggle-collect=qorvri_bench_counted_*); the
// setup, and the caller's release of what a call hands back, stay outside, as they stay
// outside the CPU time taken around each call. The table load is the first call of a
// process, so it has no warm call: its file is read once before instead. Prints JSON:
// the CPU time per item of each counted call and their median.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchInputs.h"
#include "ContractFloors.h"
#include "Floors.h"
#include "QORMisc.h"
#include "SameWorkFloors.h"

#if defined(__GNUC__)
#  define QORVRI_COUNTED extern "C" __attribute__((noinline))
#else
#  define QORVRI_COUNTED extern "C"
#endif

namespace {

using namespace qorvri::bench;

constexpr long kLookupBatch = 100000;

enum class Side { kLibrary, kFloor, kRefA, kRefB };

Side side = Side::kLibrary;

}  // namespace

// Every counted function makes exactly one call of its side's service, or one batch of
// lookups. Status values are returned so that nothing is optimised away.

inline int Serve_attributes(const QORUnicodeString& path, QORListValQORUnicodeString& names,
                            QORListValQORUnicodeString& values) {
  switch (side) {
    case Side::kLibrary:
      return QORMisc::GetListOfAttributes(path, names, values);
    case Side::kFloor:
      return AttributesFloor(path, names, values);
    case Side::kRefA:
      return ReadAttributesHostDirect(path.ConvertToChar(), names, values).ok ? 0 : 3;
    case Side::kRefB:
      return ReadAttributesBare(path.ConvertToChar()).ok ? 0 : 3;
  }
  return -1;
}

inline int Serve_axis(const QORUnicodeString& path, int& count, QORRawCollPV& axes,
                      QORListValQORUnicodeString& names) {
  switch (side) {
    case Side::kLibrary:
      return QORMisc::GetAxis(path, count, axes, &names);
    case Side::kFloor:
      return AxisFloor(path, count, axes, &names);
    case Side::kRefA: {
      const FloorResult result = ReadAxisHost(path.ConvertToChar(), axes, names);
      count = static_cast<int>(result.records);
      return result.ok ? 0 : 3;
    }
    case Side::kRefB: {
      const FloorResult result = ReadAxisBare(path.ConvertToChar());
      count = static_cast<int>(result.records);
      return result.ok ? 0 : 3;
    }
  }
  return -1;
}

inline int Serve_writer(const QORListValQORUnicodeString& names,
                        const QORListValQORUnicodeString& values,
                        const std::vector<std::string>& plainNames,
                        const std::vector<std::string>& plainValues, const char* file,
                        QORUnicodeString& path) {
  switch (side) {
    case Side::kLibrary:
      return QORMisc::CreateExtPropFile(names, values, path);
    case Side::kFloor:
      return WriterFloor(names, values, path);
    case Side::kRefA:
      return WriteHostFloor(file, names, values) ? 0 : 5;
    case Side::kRefB:
      return WriteFloor(file, plainNames, plainValues) ? 0 : 5;
  }
  return -1;
}

inline void Serve_lookups(std::vector<QORUnicodeString>& queries,
                          const std::vector<std::string>& plain, const CorrespondenceFloor& floor,
                          const LookupFloor* raw, QORUnicodeString& out, std::string& plainOut) {
  const std::size_t mask = queries.size() - 1;
  for (long i = 0; i < kLookupBatch; ++i) {
    const std::size_t q = static_cast<std::size_t>(i) & mask;
    switch (side) {
      case Side::kLibrary:
        QORMisc::QORGetNameCorrespondence(queries[q], out);
        break;
      case Side::kFloor:
        floor.Lookup(queries[q], out);
        break;
      case Side::kRefA:
      case Side::kRefB:
        raw->Lookup(plain[q].c_str(), plainOut);
        break;
    }
  }
}

// The first lookup of the process: the library loads its table inside it; the floor
// loads its own, then looks up.
inline bool Serve_load(const char* file, CorrespondenceFloor& floor, QORUnicodeString& name,
                       QORUnicodeString& out) {
  switch (side) {
    case Side::kLibrary:
      QORMisc::QORGetNameCorrespondence(name, out);
      return true;
    case Side::kFloor:
      if (!floor.Load()) return false;
      floor.Lookup(name, out);
      return true;
    case Side::kRefA:
    case Side::kRefB:
      if (!floor.LoadObvious(file)) return false;
      floor.Lookup(name, out);
      return true;
  }
  return false;
}

// The counted calls and the warm ones, apart: callgrind counts only inside the first.
// Each counted one notes that it ran, so that the two bodies differ and the compiler
// cannot fold them into one function.
long countedCalls = 0;
#define QORVRI_CALLS(type, name, params, args)             \
  QORVRI_COUNTED type qorvri_bench_counted_##name params { \
    ++countedCalls;                                        \
    return Serve_##name args;                              \
  }                                                        \
  QORVRI_COUNTED type qorvri_bench_warm_##name params { return Serve_##name args; }

QORVRI_CALLS(int, attributes,
             (const QORUnicodeString& path, QORListValQORUnicodeString& names,
              QORListValQORUnicodeString& values),
             (path, names, values))
QORVRI_CALLS(int, axis,
             (const QORUnicodeString& path, int& count, QORRawCollPV& axes,
              QORListValQORUnicodeString& names),
             (path, count, axes, names))
QORVRI_CALLS(int, writer,
             (const QORListValQORUnicodeString& names, const QORListValQORUnicodeString& values,
              const std::vector<std::string>& plainNames,
              const std::vector<std::string>& plainValues, const char* file,
              QORUnicodeString& path),
             (names, values, plainNames, plainValues, file, path))
QORVRI_CALLS(void, lookups,
             (std::vector<QORUnicodeString> & queries, const std::vector<std::string>& plain,
              const CorrespondenceFloor& floor, const LookupFloor* raw, QORUnicodeString& out,
              std::string& plainOut),
             (queries, plain, floor, raw, out, plainOut))
QORVRI_CALLS(bool, load,
             (const char* file, CorrespondenceFloor& floor, QORUnicodeString& name,
              QORUnicodeString& out),
             (file, floor, name, out))

namespace {

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Times one call; seconds of CPU time.
template <class Call>
double Timed(Call call) {
  const double start = CpuSeconds();
  call();
  return CpuSeconds() - start;
}

int Fail(const char* what) {
  std::fprintf(stderr, "qorvri_bench_call: %s\n", what);
  return 1;
}

void Print(const char* name, const char* sideName, long items, const std::vector<double>& seconds) {
  std::vector<double> perItem;
  perItem.reserve(seconds.size());
  for (const double s : seconds) perItem.push_back(s * 1e9 / static_cast<double>(items));
  std::vector<double> sorted = perItem;
  std::sort(sorted.begin(), sorted.end());
  std::printf(
      "{\"case\": \"%s\", \"side\": \"%s\", \"items\": %ld, \"calls\": %zu, "
      "\"cpu_ns_per_item\": %.4f, \"samples\": [",
      name, sideName, items, perItem.size(), sorted[sorted.size() / 2]);
  for (std::size_t i = 0; i < perItem.size(); ++i)
    std::printf("%s%.4f", i == 0 ? "" : ", ", perItem[i]);
  std::printf("]}\n");
}

void ReadOnce(const std::string& file) {
  if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
    char buffer[65536];
    while (std::fread(buffer, 1, sizeof buffer, f) == sizeof buffer) {
    }
    std::fclose(f);
  }
}

void ReleaseRecords(QORRawCollPV& axes) {
  for (int i = 1; i <= axes.Size(); ++i) delete[] static_cast<double*>(axes[i]);
}

int Usage(const char* self) {
  std::fprintf(stderr,
               "usage: %s attributes|axis|writer|lookup/KEYS/DISTINCT|load/KEYS "
               "library|floor|ref_a|ref_b DIR [CALLS]\n",
               self);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc > 5) return Usage(argv[0]);
  const std::string name = argv[1];
  const std::string sideName = argv[2];
  const std::string dir = argv[3];
  const int calls = argc == 5 ? std::atoi(argv[4]) : 3;
  if (calls < 1) return Usage(argv[0]);
  if (sideName == "library")
    side = Side::kLibrary;
  else if (sideName == "floor")
    side = Side::kFloor;
  else if (sideName == "ref_a")
    side = Side::kRefA;
  else if (sideName == "ref_b")
    side = Side::kRefB;
  else
    return Usage(argv[0]);
  // Files are named as they are; no DL name is resolved on the way, no trace is kept.
  unsetenv("QORHOST_SUPPORT_DLNAME");
  unsetenv("QORHOST_TRACE");
  std::vector<double> seconds;

  if (name == "attributes") {
    const std::string file = AttributesPath(dir);
    const QORUnicodeString path(file.c_str());
    int status = -1;
    long kept = 0;
    for (int i = 0; i <= calls; ++i) {
      // Fresh lists each call, as a translator passes them; their release is the caller's.
      auto names = std::make_unique<QORListValQORUnicodeString>();
      auto values = std::make_unique<QORListValQORUnicodeString>();
      const double s = Timed([&] {
        status = (i == 0 ? qorvri_bench_warm_attributes : qorvri_bench_counted_attributes)(
            path, *names, *values);
      });
      kept = values->Size();
      if (i > 0) seconds.push_back(s);
      if (status != 0) return Fail("the attributes file was not read");
    }
    if (side != Side::kRefB && kept != kAttributeLines) return Fail("attributes missing");
    Print("attributes", sideName.c_str(), kAttributeLines, seconds);
  } else if (name == "axis") {
    const std::string file = AxisPath(dir);
    const QORUnicodeString path(file.c_str());
    QORRawCollPV axes;
    QORListValQORUnicodeString names;
    int count = 0;
    int status = -1;
    for (int i = 0; i <= calls; ++i) {
      // Each read empties both lists, the previous call's names included: that is its
      // work. The records are the caller's, released outside.
      const double s = Timed([&] {
        status =
            (i == 0 ? qorvri_bench_warm_axis : qorvri_bench_counted_axis)(path, count, axes, names);
      });
      if (i > 0) seconds.push_back(s);
      if (status != 0 || count != kAxisSystems) return Fail("the axis file was not read");
      if (side != Side::kRefB && names.Size() != kAxisSystems) return Fail("names missing");
      ReleaseRecords(axes);
    }
    Print("axis", sideName.c_str(), kAxisSystems, seconds);
  } else if (name == "writer") {
    std::vector<std::string> plainNames, plainValues;
    WriterPairs(kWriterPairs, plainNames, plainValues);
    QORListValQORUnicodeString names, values;
    for (std::size_t i = 0; i < plainNames.size(); ++i) {
      names.Append(QORUnicodeString(plainNames[i].c_str()));
      values.Append(QORUnicodeString(plainValues[i].c_str()));
    }
    setenv("QORHOST_TEMP_DIRECTORY", dir.c_str(), 1);
    const std::string file = dir + "/ExternalProperties.txt";
    QORUnicodeString path;
    int status = -1;
    for (int i = 0; i <= calls; ++i) {
      const double s = Timed([&] {
        status = (i == 0 ? qorvri_bench_warm_writer : qorvri_bench_counted_writer)(
            names, values, plainNames, plainValues, file.c_str(), path);
      });
      if (i > 0) seconds.push_back(s);
      if (status != 0) return Fail("the file was not written");
    }
    Print("writer", sideName.c_str(), kWriterPairs, seconds);
  } else if (name.rfind("lookup/", 0) == 0) {
    int keys = 0;
    int distinct = 0;
    if (std::sscanf(name.c_str(), "lookup/%d/%d", &keys, &distinct) != 2 || keys <= 0 ||
        distinct <= 0 || (distinct & (distinct - 1)) != 0)
      return Usage(argv[0]);
    const std::string file = CorrespondencePath(dir, keys);
    setenv("TALVEXATTRIBUTECORRESPONDENCE", file.c_str(), 1);
    const std::vector<std::string> plain = LookupQueries(keys, distinct);
    std::vector<QORUnicodeString> queries;
    queries.reserve(plain.size());
    for (const std::string& q : plain) queries.emplace_back(q.c_str());
    // Only this side's table is in the process.
    CorrespondenceFloor floor;
    std::unique_ptr<LookupFloor> raw;
    if (side == Side::kFloor && !floor.Load()) return Fail("the floor's table was not read");
    if (side == Side::kRefA || side == Side::kRefB)
      raw = std::make_unique<LookupFloor>(file.c_str());
    QORUnicodeString out;
    std::string plainOut;
    for (int i = 0; i <= calls; ++i) {
      const double s = Timed([&] {
        (i == 0 ? qorvri_bench_warm_lookups : qorvri_bench_counted_lookups)(
            queries, plain, floor, raw.get(), out, plainOut);
      });
      if (i > 0) seconds.push_back(s);
    }
    Print(name.c_str(), sideName.c_str(), kLookupBatch, seconds);
  } else if (name.rfind("load/", 0) == 0) {
    int keys = -1;
    if (std::sscanf(name.c_str(), "load/%d", &keys) != 1 || keys < 0) return Usage(argv[0]);
    const std::string file = CorrespondencePath(dir, keys);
    setenv("TALVEXATTRIBUTECORRESPONDENCE", file.c_str(), 1);
    ReadOnce(file);
    CorrespondenceFloor floor;
    QORUnicodeString query("C:\\Data\\Parts\\no such key");
    QORUnicodeString out;
    bool ok = false;
    seconds.push_back(
        Timed([&] { ok = qorvri_bench_counted_load(file.c_str(), floor, query, out); }));
    if (!ok || out != "no such key") return Fail("the table was not read");
    Print(name.c_str(), sideName.c_str(), 1, seconds);
  } else {
    return Usage(argv[0]);
  }
  return 0;
}
