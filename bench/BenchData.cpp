// The benchmarks' data folder.
#include "BenchData.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "BenchInputs.h"

namespace qorvri::bench {
namespace {

// One flag for the process, handed out by reference so that MakeDataDir can set it and
// RemoveGeneratedDataDir can test it.
bool& Generated() {
  static bool generated = false;
  return generated;
}

std::string MakeDataDir() {
  if (const char* given = std::getenv("QORVRI_BENCH_DATA"); given != nullptr && *given != '\0')
    return given;
  std::error_code ec;
  std::string dir = (std::filesystem::temp_directory_path(ec) / "qorvri-bench-XXXXXX").string();
  // mkdtemp overwrites the six X in place, so afterwards dir holds the real folder name.
  if (ec || mkdtemp(dir.data()) == nullptr) return {};
  std::fprintf(stderr, "writing the inputs into %s\n", dir.c_str());
  // Set only after mkdtemp has succeeded: a folder named by the environment is never removed.
  Generated() = true;
  if (!WriteStandardSet(dir)) {
    std::filesystem::remove_all(dir, ec);
    return {};
  }
  return dir;
}

}  // namespace

const std::string& DataDir() {
  // Initialised on the first call only, so later calls see the same folder, or the same empty
  // string after a failure.
  static const std::string dir = MakeDataDir();
  return dir;
}

void RemoveGeneratedDataDir() {
  if (!Generated()) return;
  std::error_code ec;
  std::filesystem::remove_all(DataDir(), ec);
}

}  // namespace qorvri::bench
