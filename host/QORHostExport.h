// Export macro of the host's system libraries (here: the stand-in host library).
#pragma once

#if defined(_WIN32)
#  if defined(QORHOST_BUILD)
#    define QORHOST_API __declspec(dllexport)
#  else
#    define QORHOST_API __declspec(dllimport)
#  endif
#else
#  define QORHOST_API __attribute__((visibility("default")))
#endif
