// The numeric locale scope.
#include "NumericLocale.h"

#include <clocale>
#include <cstdlib>
#include <cstring>

namespace qorvri::text {

NumericLocaleScope::NumericLocaleScope() noexcept {
  const char* current = std::setlocale(LC_NUMERIC, nullptr);
  if (current == nullptr) return;
  // The answer is only valid until the next setlocale, so keep a copy; without one
  // the setting could not be put back, and then it is better left alone.
  const std::size_t size = std::strlen(current) + 1;
  _former = static_cast<char*>(std::malloc(size));
  if (_former == nullptr) return;
  std::memcpy(_former, current, size);
  if (std::setlocale(LC_NUMERIC, "English") == nullptr) std::setlocale(LC_NUMERIC, "C");
}

NumericLocaleScope::~NumericLocaleScope() {
  if (_former == nullptr) return;
  std::setlocale(LC_NUMERIC, _former);
  std::free(_former);
}

}  // namespace qorvri::text
