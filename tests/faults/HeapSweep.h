// The heap fault sweep's table: one row per exported member (and per operation of the
// project-flag adapter). A row prepares what the member needs, makes the one counted
// call of the member through Armed, and says whether the caller saw success, the
// member's failure form, or something else (with what was wrong).
#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "FailingHeap.h"
#include "HostLists.h"
#include "QORUnicodeString.h"
#include "TempDir.h"

namespace qorvri::test::sweep {

struct Outcome {
  enum Kind { kSucceeded, kFailed, kWrong };
  Kind kind = kWrong;
  std::string why;
};

inline Outcome Succeeded() { return {Outcome::kSucceeded, {}}; }
inline Outcome Failed() { return {Outcome::kFailed, {}}; }
inline Outcome Wrong(std::string why) { return {Outcome::kWrong, std::move(why)}; }
// Succeeded when ok, else the failure form when failedForm, else wrong with why.
inline Outcome Judge(bool ok, bool failedForm, std::string why) {
  return ok ? Succeeded() : failedForm ? Failed() : Wrong(std::move(why));
}

// Makes the member call with the heap fault armed: its allocations alone are counted.
template <class Call>
auto Armed(Call&& call) -> decltype(call()) {
  struct Stop {
    ~Stop() { heap::End(); }
  } stop;
  heap::Begin();
  return call();
}

struct Row {
  const char* member;
  Outcome (*run)();
};
inline void PrintTo(const Row& row, std::ostream* os) { *os << row.member; }

// Files and settings the rows read, made once per sweep, outside every counted call.
struct SweepFiles {
  SweepFiles();
  TempDir dir;
  std::string attributes;      // two name and value pairs
  std::string axes;            // two axes with names
  std::string correspondence;  // one entry; TALVEXATTRIBUTECORRESPONDENCE names it
  std::string copySource;
  std::string copyTarget;
  std::string searchFirst;  // a folder without the shape file
  std::string searchSecond;
  std::string output;  // the folder the external properties file goes to
};
// The files of the running sweep.
const SweepFiles& Files();
void UseFiles(const SweepFiles* files);

// Host lists from and to narrow text.
using qorvri::test::ListOf;
using qorvri::test::TextsOf;

// How the heap fails in a step: allocation n alone (transient), or n and every one after
// it (persistent, SQLite's second mode), which finds a recovery path that allocates
// again: a handler building a string, a status message, a rollback that copies.
enum class Mode { kTransient, kPersistent };

// One call of row with allocation n failing (and, persistent, every later one). done:
// the call made no more than n allocations. problem: what was wrong, naming the member and the
// allocation; "" when nothing was.
struct Step {
  bool done = false;
  std::string problem;
};
Step RunStep(const Row& row, long n, Mode mode = Mode::kTransient);

// A bound far above what any member allocates, so that a fault cannot loop forever.
constexpr long kMaxAllocations = 5000;

// Sweeps row with each step's call the first of its process (SweepFirstCalls.cpp): 0
// when every step passed; the problems of the others are on standard error. Linux:
// called in a fresh process, it forks a child per step. Windows: it starts this
// program once per step, for the running test alone; in such a run it makes the step
// and ends the process.
int SweepFirstCalls(const Row& row, Mode mode = Mode::kTransient);

// The rows of each family of members.
std::vector<Row> StoreRows();
std::vector<Row> ServiceRows();
std::vector<Row> TextFileRows();
std::vector<Row> ComponentRows();

}  // namespace qorvri::test::sweep
