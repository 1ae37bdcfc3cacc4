// qorvri_bench_load FILE: the first name lookup of a process of its own, which loads
// the correspondence table from FILE, timed and printed as JSON beside a second lookup
// of the same name, which only looks it up.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "QORMisc.h"

namespace {

double SecondsOf(QORUnicodeString& name, QORUnicodeString& out) {
  const auto start = std::chrono::steady_clock::now();
  QORMisc::QORGetNameCorrespondence(name, out);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORRESPONDENCE-FILE\n", argv[0]);
    return 2;
  }
  // The file is named as it is; no DL name is resolved on the way.
  unsetenv("QORHOST_SUPPORT_DLNAME");
  setenv("TALVEXATTRIBUTECORRESPONDENCE", argv[1], 1);
  QORUnicodeString name("C:\\Data\\Parts\\no such key");
  QORUnicodeString out;
  const double first = SecondsOf(name, out);
  const double second = SecondsOf(name, out);
  std::printf("{\"load_seconds\": %.9f, \"lookup_seconds\": %.9f}\n", first - second, second);
  return out == "no such key" ? 0 : 1;
}
