// Wine's <string.h>, with the functions the Universal C runtime deprecates marked so
// (Wine's headers mark none): a use of one is warning C4996 under Visual C++ and an error
// in a build that makes warnings errors, here as there.
#pragma once

#include_next <string.h>

#ifdef __cplusplus
extern "C" {
#endif
_CRT_INSECURE_DEPRECATE(strerror_s) _ACRTIMP char* __cdecl strerror(int);
_CRT_INSECURE_DEPRECATE(_strerror_s) _ACRTIMP char* __cdecl _strerror(const char*);
_CRT_INSECURE_DEPRECATE(strcpy_s) _ACRTIMP char* __cdecl strcpy(char*, const char*);
_CRT_INSECURE_DEPRECATE(strcat_s) _ACRTIMP char* __cdecl strcat(char*, const char*);
_CRT_INSECURE_DEPRECATE(strncpy_s) _ACRTIMP char* __cdecl strncpy(char*, const char*, size_t);
_CRT_INSECURE_DEPRECATE(strncat_s) _ACRTIMP char* __cdecl strncat(char*, const char*, size_t);
_CRT_INSECURE_DEPRECATE(strtok_s) _ACRTIMP char* __cdecl strtok(char*, const char*);
_CRT_NONSTDC_DEPRECATE(_strdup) static inline char* strdup(const char*);
#ifdef __cplusplus
}
#endif
