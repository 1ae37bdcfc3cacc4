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

// For targets that fork a child per input: adds the engine flag that keeps libFuzzer
// from starting its memory-watch thread (the engine takes the last of repeated flags).
// A forked child has only the forking thread, and its leak check would warn about, and
// could miss leaks through, a thread it cannot suspend. Call from LLVMFuzzerInitialize.
void NoMemoryWatchThread(int* argc, char*** argv);

// Runs body in a forked child, which starts from this process's state, and waits for
// it. The child leaves with _exit (the engine takes an exit during a run for a fault),
// after a leak check when checkLeaks is set and the build has one. A crash, sanitizer
// report, leak or broken invariant in the child breaks an invariant here.
#if !defined(_WIN32)
void RunInChild(void (*body)(const std::string& bytes), const std::string& bytes, bool checkLeaks);
#endif

// Sets (or, with null, removes) an environment variable of this process.
void SetVariable(const char* name, const char* value);

// Whether this input's child runs a leak check: a leak check costs a child several
// times its run, so while fuzzing one input in eight gets one; a replay checks all.
bool SampleLeakCheck();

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
