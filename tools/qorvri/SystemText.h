// Where the tool meets the system: its arguments, environment, console and the files it
// opens itself. Everything inside the tool is UTF-8; on Windows these turn it into
// UTF-16 for the system's wide functions and back.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qorvri::tool {

// The system's path of a UTF-8 name; the empty path (which names no file) when the name
// is not valid UTF-8 on Windows.
std::filesystem::path PathOf(const std::string& utf8);
// A system path as UTF-8.
std::string Utf8Of(const std::filesystem::path& path);

struct FileCloser {
  void operator()(std::FILE* f) const noexcept {
    if (f != nullptr) std::fclose(f);
  }
};
using File = std::unique_ptr<std::FILE, FileCloser>;
// fopen of a UTF-8 name (its UTF-16 form on Windows), never inherited by a program
// started meanwhile (OpenPrivate), tried again when a signal interrupted it; null when
// it cannot be opened. Write what it opens with WriteAll and close it with
// CloseStream (RetryingIo.h), so that a signal loses nothing.
File OpenFile(const std::string& utf8, const char* mode);

// The folder of the running program (where bin/qorvri is), or the empty path when the
// system does not say.
std::filesystem::path ProgramFolder();

// An environment variable as UTF-8; nothing when unset.
std::optional<std::string> GetProcessVariable(const std::string& name);
// Sets an environment variable for this process and the processes it starts.
void SetProcessVariable(const std::string& name, const std::string& value);

// Writes UTF-8 text to stdout or stderr whole, past interruptions (nothing else may
// write them through stdio); false when it could not be written out. A Windows console
// is given the text as Unicode, whatever its code page.
bool Emit(std::FILE* stream, const std::string& text);

#if defined(_WIN32)
// The arguments of wmain as UTF-8, the program name first.
std::vector<std::string> ArgumentsOf(int argc, wchar_t** argv);
#else
std::vector<std::string> ArgumentsOf(int argc, char** argv);
#endif

}  // namespace qorvri::tool
