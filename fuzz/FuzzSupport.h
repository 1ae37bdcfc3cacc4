// Shared pieces of the fuzz targets: invariant checks that stop the run, a scratch
// file for readers that take a path, and a guard on the numeric locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qorvri::fuzz {

// Stops the process with a message when an invariant does not hold; libFuzzer then
// keeps the input as a crash artifact.
[[noreturn]] void Fail(const char* file, int line, const char* what);
#define FUZZ_CHECK(cond)                                          \
  do {                                                            \
    if (!(cond)) ::qorvri::fuzz::Fail(__FILE__, __LINE__, #cond); \
  } while (0)

// Puts the stand-in host back to its load state and moves the process's numeric
// locale away from "C" (when the system has C.UTF-8), so that a reader that forgets
// to restore it is seen. Call once from LLVMFuzzerInitialize.
void InitialiseProcess();

// Writes bytes to this process's scratch file (binary, so line ends stay as given)
// and returns its path. The file lives in a directory of its own, removed at exit.
const std::string& WriteScratch(const uint8_t* data, size_t size);
// A second scratch file, for a target that keeps one file fixed while fuzzing another.
const std::string& WriteScratch2(const uint8_t* data, size_t size);

// The numeric category of the process's locale, as setlocale reports it.
std::string NumericLocale();

// Records the numeric locale when built and checks, when Verify is called, that it is
// still the same.
class LocaleWatch {
 public:
  LocaleWatch();
  void Verify() const;

 private:
  std::string _before;
};

}  // namespace qorvri::fuzz
