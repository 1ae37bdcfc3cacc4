/// @file
/// Export macro of the host's system libraries (here: the stand-in host library).
///
/// The real host's headers bring their own; a build against them (QORVRI_HOST_INCLUDE_DIR
/// and QORVRI_HOST_LIBRARIES, see the README) uses those.
#pragma once

#if defined(_WIN32)
#  if defined(QORHOST_BUILD)
#    define QORHOST_API __declspec(dllexport)
#  else
#    define QORHOST_API __declspec(dllimport)
#  endif
#else
/// Marks what the host's libraries export: dllexport while building the host (here the
/// stand-in), dllimport for its users; default visibility elsewhere.
#  define QORHOST_API __attribute__((visibility("default")))
#endif
