# Cross-compiling for 64-bit Windows with MinGW-w64 (posix threads), as Debian's
# g++-mingw-w64-x86-64-posix provides it. Running the results is left to the project
# (Wine, see WineEmulator.cmake), so that a caller may pass an emulator of its own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QORVRI_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QORVRI_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QORVRI_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QORVRI_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${QORVRI_MINGW_TRIPLE})
# Build tools (objdump, wine) come from the build machine, everything linked from the
# target's root.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
