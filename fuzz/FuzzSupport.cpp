// Shared pieces of the fuzz targets.
#include "FuzzSupport.h"

#include <stdlib.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "QORHostControl.h"

namespace qorvri::fuzz {

namespace {

// The scratch directory: made on first use, removed with what it holds at exit.
class Scratch {
 public:
  Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qorvri-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    _dir = pattern;
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
  }
  const std::string& Write(const char* name, std::string& path, const uint8_t* data, size_t size) {
    if (path.empty()) path = _dir + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) Fail(__FILE__, __LINE__, "cannot write the scratch file");
    if (size != 0 && std::fwrite(data, 1, size, f) != size) {
      Fail(__FILE__, __LINE__, "cannot write the scratch file");
    }
    std::fclose(f);
    return path;
  }

 private:
  std::string _dir;
};

Scratch& TheScratch() {
  static Scratch scratch;
  return scratch;
}

}  // namespace

void Fail(const char* file, int line, const char* what) {
  std::fprintf(stderr, "\n*** invariant broken at %s:%d: %s\n", file, line, what);
  std::fflush(stderr);
  std::abort();
}

void InitialiseProcess() {
  qorhost::control::Reset();
  if (std::setlocale(LC_NUMERIC, "C.UTF-8") == nullptr) std::setlocale(LC_NUMERIC, "C");
  TheScratch();
}

const std::string& WriteScratch(const uint8_t* data, size_t size) {
  static std::string path;
  return TheScratch().Write("input", path, data, size);
}

const std::string& WriteScratch2(const uint8_t* data, size_t size) {
  static std::string path;
  return TheScratch().Write("input2", path, data, size);
}

std::string NumericLocale() {
  const char* name = std::setlocale(LC_NUMERIC, nullptr);
  return name != nullptr ? name : "";
}

LocaleWatch::LocaleWatch() : _before(NumericLocale()) {}

void LocaleWatch::Verify() const {
  if (NumericLocale() != _before) Fail(__FILE__, __LINE__, "the numeric locale was changed");
}

}  // namespace qorvri::fuzz
