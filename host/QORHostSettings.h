/// @file
/// The host's settings library: development flags, translator settings and the trace.
///
/// These are the host's types as the stand-in has them: a library built against them fits
/// only a host whose classes have exactly these members and layouts. For the real host,
/// build against its own headers and import libraries (QORVRI_HOST_INCLUDE_DIR and
/// QORVRI_HOST_LIBRARIES, see the README).
#pragma once

#include <cstdint>

#include "QORHostExport.h"

/// Development flags of the host.
class QORHOST_API QORVrdDevFlags {
 public:
  /// Non-zero makes file services resolve paths through the DL names.
  static short SupportDLName();
  /// Zero forbids locking part documents.
  static short LockQORPart();
};

/// The translator settings of the host.
class QORHOST_API QORCrossmodSettings {
 public:
  /// The process's settings object, or null; never released by its callers.
  static QORCrossmodSettings* CreateCrossmodSettings();
  /// Non-zero in translator mode.
  int GetTranslatorMode();

 private:
  QORCrossmodSettings() = default;
};

/// The host's trace object. It is active when its state pointer is not null and the
/// 32-bit word it points to is not 0.
class QORHOST_API QORTrace {
 public:
  /// Prints one line made from a C-style format and its arguments.
  int TraPrint(const char* format, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 2, 3)))
#endif
      ;
  /// The trace's state word; the trace is active when it points to a word that is not 0.
  const int32_t* _State = nullptr;
};

/// The process-wide trace object, or null.
QORHOST_API QORTrace* QORGetDebugTrace();
/// The process-wide trace object, or null, under the name the host's code uses.
#define DebugTrace (QORGetDebugTrace())
