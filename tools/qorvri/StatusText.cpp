// What the status codes of the file services and the host's result codes mean.
#include "StatusText.h"

#include <cstdint>
#include <cstdio>

#include "QORVriToolsStatus.h"
#include "Report.h"

namespace qorvri::tool {

using namespace qorvri::text;

// Puts numeric codes into words: one switch for each of the three file services, and ResultName
// for the host's result codes, which ResultText and SetResult share. No state is kept, and a
// number that is not listed still gives an answer, "unknown status" or the code in hexadecimal.
// The pairs flag matters for kAttributesIncomplete alone, a status that covers both a block read
// in part and no attributes at all.
std::string AttributesStatusMeaning(int status, bool pairs) {
  switch (status) {
    case kAttributesRead:
      return "read";
    case kAttributesIncomplete:
      return pairs ? "a line of the block holds no tab; it was skipped"
                   : "no attributes: the path is empty or cannot be resolved, the file holds no "
                     "\"**attributes\" block, the block is empty, or none of its lines holds a tab";
    case kAttributesUnreadable:
      return "the file cannot be opened";
    case kAttributesFormatError:
      return "format error: a second \"**attributes\" inside the block, \"**endattributes\" "
             "before any \"**attributes\", the end of the file inside the block, or a line of the "
             "block longer than 127 bytes";
    default:
      return "unknown status";
  }
}

std::string AxisStatusMeaning(int status) {
  switch (status) {
    case kAxisRead:
      return "read";
    case kAxisNoPath:
      return "the path is empty or cannot be resolved";
    case kAxisUnreadable:
      return "the file cannot be opened";
    case kAxisFormatError:
      return "format error: \"**axis\" inside an axis, \"**endaxis\" outside one, another line "
             "(an empty one too) inside an axis, fewer than twelve numbers, something after the "
             "twelfth number on its line, the end of the file inside an axis, or a line longer "
             "than "
             "127 bytes inside an axis";
    case kAxisNoMemory:
      return "out of memory";
    default:
      return "unknown status";
  }
}

std::string ExtPropsStatusMeaning(int status) {
  switch (status) {
    case kExtPropsWritten:
      return "written";
    case kExtPropsCannotWrite:
      return "the file cannot be created, written or closed";
    // One status stands for several causes, so the text names them all; the number alone does not
    // tell them apart.
    case kExtPropsNothingToWrite:
      return "nothing to write (no pair, or the names and values differ in number), or the "
             "path cannot be resolved";
    default:
      return "unknown status";
  }
}

namespace {

// The code is taken unsigned because failure codes have the top bit set and would be negative as
// signed numbers. Null means that the code has no name, and both callers test for it.
const char* ResultName(uint32_t code) {
  switch (code) {
    case 0x00000000u:
      return "S_OK";
    case 0x00000001u:
      return "S_FALSE";
    case 0x80004005u:
      return "E_FAIL";
    case 0x80004002u:
      return "E_NOINTERFACE";
    case 0x80004001u:
      return "E_NOTIMPL";
    case 0x8007000Eu:
      return "E_OUTOFMEMORY";
    case 0x80070057u:
      return "E_INVALIDARG";
    default:
      return nullptr;
  }
}

}  // namespace

void SetResult(Report& report, const std::string& key, long result) {
  // long has 32 bits on Windows and 64 on most other systems. Going through int32_t keeps the low
  // 32 bits, so a code gives the same value whether it arrives sign-extended or not.
  const auto code = static_cast<uint32_t>(static_cast<int32_t>(result));
  // Reported signed: 0x80004005 is set as -2147467259.
  report.Set(key, static_cast<long long>(static_cast<int32_t>(code)));
  const char* name = ResultName(code);
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08lx", static_cast<unsigned long>(code));
  report.Set(key + "_name", name != nullptr ? name : hex);
}

std::string ResultText(long result) {
  const auto code = static_cast<uint32_t>(static_cast<int32_t>(result));
  const char* name = ResultName(code);
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "0x%08lx", static_cast<unsigned long>(code));
  std::string text = buffer;
  // A code without a name is shown as its eight hexadecimal digits alone.
  if (name != nullptr) text += std::string(" (") + name + ")";
  return text;
}

}  // namespace qorvri::tool
