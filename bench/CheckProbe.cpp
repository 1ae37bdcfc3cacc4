// qorvri_bench_check LINES FILE: writes FILE, an attributes file whose block holds LINES
// lines without a tab (each one a problem), then checks it in this process as qorvri
// check does (QORCheckTextFile, each problem written as its text line, to /dev/null) and
// prints, as JSON, the problems handed on, the time the check took and the growth of the
// max RSS over the RSS before it: what check holds stays the same whatever the number.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ProcessMemory.h"
#include "QORVriToolsDiagnostics.h"

using qorvri::bench::PeakKiB;
using qorvri::bench::ResidentKiB;

namespace {

struct Out {
  std::FILE* stream;
  const char* file;
  long problems = 0;
};

// What the tool's text form writes for each problem.
void Write(const QORTextProblem* p, void* context) {
  Out& out = *static_cast<Out*>(context);
  ++out.problems;
  std::fprintf(out.stream, "%s:%ld:%ld: %s: %s\n", out.file, p->line, p->column,
               p->severity == QOR_PROBLEM_ERROR ? "error" : "warning", p->reason);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: qorvri_bench_check LINES FILE\n", stderr);
    return 64;
  }
  const long lines = std::atol(argv[1]);
  const char* path = argv[2];
  {
    std::FILE* f = std::fopen(path, "w");
    if (f == nullptr) return 2;
    std::fputs("**attributes\n", f);
    for (long i = 0; i < lines; ++i) std::fprintf(f, "no tab on line %ld\n", i + 2);
    std::fputs("**endattributes\n", f);
    if (std::fclose(f) != 0) return 2;
  }
  Out out{std::fopen("/dev/null", "w"), path};
  if (out.stream == nullptr) return 2;
  const long before = ResidentKiB();
  const auto start = std::chrono::steady_clock::now();
  QORTextDiagnosis d{};
  const int status = QORCheckTextFile(path, QOR_TEXT_ATTRIBUTES, &d, &Write, &out);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const long peak = PeakKiB();
  std::fclose(out.stream);
  std::remove(path);
  std::printf(
      "{\"lines\":%ld,\"status\":%d,\"errors\":%d,\"problems\":%ld,\"seconds\":%.3f,"
      "\"rss_before_bytes\":%ld,\"peak_growth_bytes\":%ld}\n",
      lines, status, d.errors, out.problems, seconds, before * 1024L, (peak - before) * 1024L);
  return 0;
}
