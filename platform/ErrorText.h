// The C runtime's text for an errno value, safe from any thread and without the heap:
// strerror keeps its text in one buffer for the whole process (which is why the
// Universal C runtime deprecates it), so each call here gets a buffer of its own. A
// std::error_code is said in the same words, whichever standard library made it.
// Header only, so that each party compiles its own copy.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

namespace qorvri::platform {

class ErrorText {
 public:
  // The text of errno value error; "error N" when the runtime has none.
  explicit ErrorText(int error) noexcept {
    _text[0] = '\0';
#if defined(_WIN32)
    if (strerror_s(_text, sizeof _text, error) != 0) _text[0] = '\0';
#else
    Keep(strerror_r(error, _text, sizeof _text));
#endif
    if (_text[0] == '\0') std::snprintf(_text, sizeof _text, "error %d", error);
  }

  const char* c_str() const noexcept { return _text; }
  std::string str() const { return _text; }

 private:
#if !defined(_WIN32)
  // strerror_r is the XSI one (an int, the text in the buffer) or the GNU one (the text,
  // which need not be in the buffer), as the C library declares it.
  void Keep(int result) noexcept {
    if (result != 0) _text[0] = '\0';
  }
  void Keep(const char* text) noexcept {
    if (text == nullptr) {
      _text[0] = '\0';
    } else if (text != _text) {
      std::snprintf(_text, sizeof _text, "%s", text);
    }
  }
#endif

  char _text[160];
};

// What went wrong, in the C runtime's words wherever the error has an errno value:
// Microsoft's standard library gives a system error code the system's own message
// ("The system cannot find the path specified."), GNU's the C runtime's ("No such file
// or directory"); both map the code to the same errno value. Other errors keep the
// library's message. May throw std::bad_alloc.
inline std::string ErrorMessage(const std::error_code& error) {
  const std::error_condition condition = error.default_error_condition();
  if (condition.category() == std::generic_category()) return ErrorText(condition.value()).str();
  return error.message();
}

}  // namespace qorvri::platform
