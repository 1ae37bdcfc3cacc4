// Wine's <windef.h>, without its `#define inline __inline` in C++: inline is a keyword
// there, and Microsoft's standard library refuses a program that redefines one.
#pragma once

#include_next <windef.h>
#ifdef __cplusplus
#  undef inline
#endif
