// Holds the numeric category of the C library's locale at "English" (or "C" where no
// locale has that name) for a scope, and puts the former setting back after it.
#pragma once

namespace qorvri::text {

class NumericLocaleScope {
 public:
  NumericLocaleScope() noexcept;
  ~NumericLocaleScope();
  NumericLocaleScope(const NumericLocaleScope&) = delete;
  NumericLocaleScope& operator=(const NumericLocaleScope&) = delete;

 private:
  char* _former = nullptr;  // malloc'ed copy of the former setting
};

}  // namespace qorvri::text
