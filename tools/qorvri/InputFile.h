// File arguments of the commands: a path as given, or "-" for standard input, which is
// copied into a private temporary file because the library reads files by path (as is a
// pipe, "<(...)" or a named pipe given by name: read once, whole, before the library
// reads the copy); and the private folders the tool writes into. A device is refused,
// never read: a named one (COM1, aux.txt, CON on Windows; /dev/zero, /dev/ttyS0 or a
// terminal by its name elsewhere), and standard input when it is a device other than
// the terminal a user types into or the null device, which is an empty input. A serial
// line may never give an end, /dev/zero never does, and on Windows the library reads
// disk files only.
#pragma once

#include <string>

namespace qorvri::tool {

// A fresh folder under the system's temporary directory that only this user may
// enter, named prefix and a random part; "" with error set when none can be made.
std::string MakePrivateFolder(const std::string& prefix, std::string& error);

// "cannot open: a device, not a disk file" when argument (a path, or "-") is a device
// the tool does not read, as above; "" otherwise. Nothing is read to tell.
std::string DeviceRefusal(const std::string& argument);

// Whether standard input is the null device (/dev/null, NUL), which reads as empty at
// once: "-" is then an empty input, not a device refused.
bool StdinIsNullDevice();

class InputFile {
 public:
  InputFile() = default;
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Takes a command's file argument; false, with error set ("cannot open: ..."), when
  // it is "-" or a pipe and it cannot be read or kept.
  bool Open(const std::string& argument, std::string& error);
  // The path to hand to the library.
  const std::string& path() const { return _path; }
  // Why the library is not to be given the path ("cannot open: ..."), or "" when it
  // may be: so far only a device (DeviceRefusal).
  const std::string& refusal() const { return _refusal; }
  // The name to show: the argument, or "<stdin>".
  const std::string& name() const { return _name; }

 private:
  // Copies stream, read to its end, into a private file; no stream gives an empty one.
  bool Keep(std::FILE* stream, const std::string& what, std::string& error);

  std::string _path;
  std::string _name;
  std::string _folder;  // the private copy's folder, removed with it
  std::string _refusal;
};

}  // namespace qorvri::tool
