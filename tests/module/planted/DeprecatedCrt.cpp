// strerror, which the Universal C runtime deprecates (warning C4996): the build of this
// file must fail. The project says errno values through platform/ErrorText.h instead.
#include <cerrno>
#include <cstring>

const char* Reason() { return std::strerror(ENOENT); }
