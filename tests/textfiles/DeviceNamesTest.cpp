// Windows names that reach no disk file: the console, the null device, serial lines
// (COM1, "aux.txt" in any folder, which Windows maps to the AUX device) and pipes. A
// reader that read one could wait for ever on a quiet line and hang the host's session;
// every reader and the correspondence load refuse it at once as a file that cannot be
// read, and the writer writes none of them. Each call runs under a watchdog: a hang
// fails the test instead of stalling the run. The correspondence load is the process's,
// so each of its cases runs in a process of its own (see FreshProcess.h).
//
// COM1 (and AUX, which Wine maps to it) is a device of the machine the tests run on,
// never to be opened by them: their rows run only where QORVRI_TEST_QUIET_LINE names the
// pseudo-terminal that quiet-line.py has put in COM1's place for this run; the pseudo-terminal
// itself, named by its own path, stands for a quiet serial line beside it.
#include <gmock/gmock.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Environment.h"
#include "FreshProcess.h"
#include "PrivateAccess.h"
#include "QORHostControl.h"
#include "QORMisc.h"
#include "Watchdog.h"

#if defined(_WIN32)
#  include "WindowsApi.h"
#endif

QORVRI_PRIVATE_STATIC(DeviceAttributesAsList, QORMisc, GetAttributesAsList,
                      int (*)(const char*, QORRawCollPV&));
QORVRI_PRIVATE_STATIC(DeviceNarrowAxis, QORMisc, GetAxis,
                      int (*)(const char*, int&, QORRawCollPV&, QORListValQORUnicodeString*));

namespace {

using qorvri::test::GetEnvironment;
using qorvri::test::ScopedEnv;
namespace control = qorhost::control;

using DeviceTest = qorvri::test::FreshProcessTest;

#if defined(_WIN32)

// How long a refused name may take: the open and one test of the handle.
constexpr std::chrono::seconds kBound{20};

// call's result; a call that has not returned within kBound fails the test and ends
// the process (Watchdog.h).
int WithinBound(const std::string& what, std::function<int()> call) {
  return qorvri::test::WithinBound(what, kBound, std::move(call));
}

// A pipe nobody writes to: a read of it waits until the server writes or goes.
class QuietPipe {
 public:
  QuietPipe() {
    name = "\\\\.\\pipe\\qorvri-quiet-" + std::to_string(GetCurrentProcessId());
    const std::wstring wide(name.begin(), name.end());
    _server = CreateNamedPipeW(wide.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE,
                               PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr);
    EXPECT_NE(_server, INVALID_HANDLE_VALUE) << "cannot make " << name;
  }
  ~QuietPipe() {
    if (_server != INVALID_HANDLE_VALUE) CloseHandle(_server);
  }
  std::string name;

 private:
  HANDLE _server = INVALID_HANDLE_VALUE;
};

// The names, every one of them something other than a disk file.
std::vector<std::string> DeviceNames(const qorvri::test::TempDir& temp, const std::string& pipe) {
  std::vector<std::string> names = {
      "CON",
      "NUL",
      "con.txt",
      "NUL.attributes",
      "\\\\.\\NUL",
      "\\\\.\\CON",
      temp.Directory("folder") + "\\nul.txt",
      pipe,
  };
  // AUX is COM1 to Wine, as it was to DOS.
  if (const auto line = GetEnvironment("QORVRI_TEST_QUIET_LINE")) {
    names.push_back(temp.File("aux.txt"));
    names.push_back("AUX");
    names.push_back("COM1");
    names.push_back("com1.txt");
    names.push_back(temp.File("COM1.axis"));
    names.push_back("\\\\.\\COM1");
    names.push_back("Z:" + *line);  // the pseudo-terminal by its own name
  }
  return names;
}

// ---- the readers ----

// Each gives its status, or -1 when a failure left something in the outputs.

int Attributes(const std::string& path) {
  QORListValQORUnicodeString names, values;
  names.Append(QORUnicodeString("stale"));
  const int status = QORMisc::GetListOfAttributes(QORUnicodeString(path.c_str()), names, values);
  return status == 0 || (names.Size() == 0 && values.Size() == 0) ? status : -1;
}

int AttributeLines(const std::string& path) {
  QORRawCollPV lines(0);
  const int status = qorvri::test::Private<DeviceAttributesAsList>::get()(path.c_str(), lines);
  return lines.Size() == 0 ? status : -1;
}

int Axes(const std::string& path) {
  int count = 7;
  QORRawCollPV axes(0);
  QORListValQORUnicodeString names;
  const int status = QORMisc::GetAxis(QORUnicodeString(path.c_str()), count, axes, &names);
  return count == 0 && axes.Size() == 0 && names.Size() == 0 ? status : -1;
}

int NarrowAxes(const std::string& path) {
  int count = 7;
  QORRawCollPV axes(0);
  const int status =
      qorvri::test::Private<DeviceNarrowAxis>::get()(path.c_str(), count, axes, nullptr);
  return count == 0 && axes.Size() == 0 ? status : -1;
}

TEST_F(DeviceTest, EveryReaderRefusesWhatIsNoDiskFileAtOnce) {
  QuietPipe pipe;
  const struct {
    const char* name;
    int (*read)(const std::string&);
  } readers[] = {
      {"GetListOfAttributes", Attributes},
      {"GetAttributesAsList", AttributeLines},
      {"GetAxis", Axes},
      {"GetAxis (narrow)", NarrowAxes},
  };
  for (const std::string& name : DeviceNames(temp, pipe.name))
    for (const auto& reader : readers) {
      const std::string what = std::string(reader.name) + " of " + name;
      EXPECT_EQ(WithinBound(what, [&] { return reader.read(name); }), 2) << what;
    }
  // A disk file is read as ever.
  const std::string file =
      temp.Write("attributes.txt", "**attributes\nname\tvalue\n**endattributes\n");
  EXPECT_EQ(WithinBound("GetListOfAttributes of a file", [&] { return Attributes(file); }), 0);
}

// ---- the writer ----

TEST_F(DeviceTest, TheWriterWritesNoDevice) {
  QuietPipe pipe;
  control::SetTempDirectory(temp.Directory("out"));
  control::SetSupportDLName(1);
  std::string device;
  // The made path resolves to the device.
  control::OverrideGetRealPath([&](const std::string&) { return device; });
  QORListValQORUnicodeString names, values;
  names.Append(QORUnicodeString("name"));
  values.Append(QORUnicodeString("value"));
  for (const char* name : {"NUL", "CON", "\\\\.\\NUL", "con.txt"}) {
    device = name;
    QORUnicodeString path("stale");
    EXPECT_EQ(WithinBound(device, [&] { return QORMisc::CreateExtPropFile(names, values, path); }),
              5)
        << device;
    EXPECT_STREQ(path.ConvertToChar(), "") << device;
  }
  device = pipe.name;
  QORUnicodeString path("stale");
  EXPECT_EQ(WithinBound(device, [&] { return QORMisc::CreateExtPropFile(names, values, path); }),
            5);
  // A disk file is written as ever.
  device = temp.File("out\\resolved.txt");
  EXPECT_EQ(QORMisc::CreateExtPropFile(names, values, path), 0);
  EXPECT_EQ(qorvri::test::ReadFile(device), "name\tvalue\r\n");
}

// ---- the correspondence load, once per process ----

class DeviceLoad : public DeviceTest, public testing::WithParamInterface<int> {};

TEST_P(DeviceLoad, GivesBaseNamesAtOnce) {
  QuietPipe pipe;
  const std::vector<std::string> names = DeviceNames(temp, pipe.name);
  if (static_cast<std::size_t>(GetParam()) >= names.size())
    GTEST_SKIP() << "COM1 leads to a device of this machine here: no quiet line in its place";
  const std::string& name = names[static_cast<std::size_t>(GetParam())];
  ScopedEnv variable("TALVEXATTRIBUTECORRESPONDENCE", name);
  const int same = WithinBound("the correspondence load of " + name, [] {
    QORUnicodeString in("assembly\\material");
    QORUnicodeString out;
    QORMisc::QORGetNameCorrespondence(in, out);
    return std::string(out.ConvertToChar()) == "material" ? 1 : 0;
  });
  EXPECT_EQ(same, 1) << name;
}

// One case per name of DeviceNames, the quiet line's included.
INSTANTIATE_TEST_SUITE_P(Names, DeviceLoad, testing::Range(0, 15));

#else

TEST_F(DeviceTest, DeviceNamesAreWindowsOwn) {
  GTEST_SKIP() << "names that reach a device are Windows's";
}

#endif  // _WIN32

}  // namespace
