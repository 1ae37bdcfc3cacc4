// Wine's <winnt.h>, its own inline InterlockedCompareExchange128 kept under another name:
// under the name it defines it would clash with clang's built-in of that name, which is
// what Visual C++'s headers use.
#pragma once

#define _InterlockedCompareExchange128 __qor_wine_InterlockedCompareExchange128
#include_next <winnt.h>
#undef _InterlockedCompareExchange128
