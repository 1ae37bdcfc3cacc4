// Wine's <windows.h> with the newer SDK's declarations Microsoft's standard library
// uses: file identities (FILE_ID_INFO), POSIX-style deletion (FILE_DISPOSITION_INFO_EX),
// unprivileged symbolic links and GetTempPath2W.
#pragma once

#include_next <windows.h>

#ifndef SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
#  define SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE 0x2
#endif
#ifndef FILE_DISPOSITION_FLAG_DELETE
#  define FILE_DISPOSITION_FLAG_DO_NOT_DELETE 0x00000000
#  define FILE_DISPOSITION_FLAG_DELETE 0x00000001
#  define FILE_DISPOSITION_FLAG_POSIX_SEMANTICS 0x00000002
#  define FILE_DISPOSITION_FLAG_FORCE_IMAGE_SECTION_CHECK 0x00000004
#  define FILE_DISPOSITION_FLAG_ON_CLOSE 0x00000008
#  define FILE_DISPOSITION_FLAG_IGNORE_READONLY_ATTRIBUTE 0x00000010
#endif

#ifdef __cplusplus
extern "C" {
#endif
#ifndef __QOR_FILE_ID_INFO_DEFINED
#  define __QOR_FILE_ID_INFO_DEFINED
typedef struct _FILE_ID_INFO {
  ULONGLONG VolumeSerialNumber;
  struct {
    BYTE Identifier[16];
  } FileId;
} FILE_ID_INFO, *PFILE_ID_INFO;
typedef struct _FILE_DISPOSITION_INFO_EX {
  DWORD Flags;
} FILE_DISPOSITION_INFO_EX, *PFILE_DISPOSITION_INFO_EX;
#endif
DWORD WINAPI GetTempPath2W(DWORD BufferLength, LPWSTR Buffer);
#ifdef __cplusplus
}
#endif
