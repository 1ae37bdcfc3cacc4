/// @file
/// Export macro of the QORVriTools library.
#pragma once

#if defined(_WIN32)
#  if defined(QORVRITOOLS_BUILD)
#    define QORVRITOOLS_API __declspec(dllexport)
#  else
#    define QORVRITOOLS_API __declspec(dllimport)
#  endif
#else
/// Marks what the library exports: dllexport while building it, dllimport for its
/// users; default visibility elsewhere.
#  define QORVRITOOLS_API __attribute__((visibility("default")))
#endif

class QORBaseUnknown;

extern "C" {
/// The library's marker: always 1.
QORVRITOOLS_API int ORVANE_QPL2_INTERNAL_QORVriTools();

/// Creates a project-flag adapter for the host's interface dictionary (first and second
/// object of the dictionary); null when it cannot be allocated or built (no meta class,
/// or a host call that throws), with no static state changed. No exception leaves it.
QORVRITOOLS_API QORBaseUnknown* CreateTIEQORIProjectFlagQORCrossmodContProjFlag(
    QORBaseUnknown* first, QORBaseUnknown* second);
}
