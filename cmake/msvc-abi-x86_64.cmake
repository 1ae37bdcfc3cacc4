# Cross-compiling the 64-bit Windows DLL with the Visual C++ ABI on Linux: clang in its
# MSVC mode (clang-cl) and lld-link, Microsoft's standard library, Wine's C runtime and
# Windows headers, and the per-module runtime of cmake/msvc-abi/ (see its README.md).
# The results run under Wine (WineEmulator.cmake), against Wine's ucrtbase.dll,
# vcruntime140.dll and msvcp140.dll.
#
#   QORVRI_MSVC_STL_DIR     Microsoft's standard library, tag vs-2022-17.14 (the folder
#                           that holds stl/inc and stl/src); by default
#                           ../shared/third_party/msvc-stl beside the source folder, or
#                           the environment variable of that name
#   QORVRI_LLVM_BIN         clang, lld-link, llvm-lib, llvm-rc (default: LLVM 19's)
#   QORVRI_WINE_INCLUDE     Wine's headers (default: libwine-dev's)
#   QORVRI_WINE_DLLS        Wine's 64-bit DLLs, read for their exports (default: wine64's)
#   QORVRI_MSVC_ABI_SYSROOT where the import libraries, the standard library's static
#                           objects and the runtime are made (default: in the build)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(_qorvri_source_dir ${CMAKE_CURRENT_LIST_DIR}/..)
if(NOT QORVRI_MSVC_STL_DIR)
  if(DEFINED ENV{QORVRI_MSVC_STL_DIR})
    set(_qorvri_stl $ENV{QORVRI_MSVC_STL_DIR})
  else()
    get_filename_component(_qorvri_stl ${_qorvri_source_dir}/../shared/third_party/msvc-stl
                           ABSOLUTE)
  endif()
  set(QORVRI_MSVC_STL_DIR ${_qorvri_stl} CACHE PATH
      "Microsoft's standard library, tag vs-2022-17.14 (the folder holding stl/inc)")
endif()
set(QORVRI_LLVM_BIN /usr/lib/llvm-19/bin CACHE PATH "LLVM's tools: clang, lld-link, llvm-lib")
set(QORVRI_WINE_INCLUDE /usr/include/wine/wine CACHE PATH "Wine's msvcrt and windows headers")
set(QORVRI_WINE_DLLS /usr/lib/x86_64-linux-gnu/wine/x86_64-windows CACHE PATH
    "Wine's 64-bit DLLs, whose exports make the import libraries")
if(NOT QORVRI_MSVC_ABI_SYSROOT)
  set(QORVRI_MSVC_ABI_SYSROOT ${CMAKE_BINARY_DIR}/msvc-abi-sysroot CACHE PATH
      "Where the build's libraries and runtime are made")
endif()
# CMake's checks build their own small projects with this file: they use the same
# settings and the libraries made for the main project.
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QORVRI_MSVC_STL_DIR QORVRI_LLVM_BIN
    QORVRI_WINE_INCLUDE QORVRI_WINE_DLLS QORVRI_MSVC_ABI_SYSROOT)

if(NOT EXISTS ${QORVRI_MSVC_STL_DIR}/stl/inc/yvals_core.h)
  message(FATAL_ERROR "Microsoft's standard library is not in ${QORVRI_MSVC_STL_DIR} "
          "(no stl/inc/yvals_core.h): set QORVRI_MSVC_STL_DIR to a copy of tag vs-2022-17.14")
endif()
foreach(tool clang lld-link llvm-lib llvm-rc llvm-mt llvm-readobj llvm-nm llvm-strip llvm-objdump)
  if(NOT EXISTS ${QORVRI_LLVM_BIN}/${tool})
    message(FATAL_ERROR "${QORVRI_LLVM_BIN}/${tool} is missing (Debian packages clang-19, "
            "lld-19, llvm-19; or set QORVRI_LLVM_BIN)")
  endif()
endforeach()

# The libraries, made once per build folder and again when their sources change.
if(NOT CMAKE_IN_TRY_COMPILE)
  find_program(QORVRI_PYTHON3 NAMES python3 REQUIRED)
  execute_process(
    COMMAND ${QORVRI_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/msvc-abi/make-sysroot.py
            --out ${QORVRI_MSVC_ABI_SYSROOT} --stl ${QORVRI_MSVC_STL_DIR}/stl
            --llvm ${QORVRI_LLVM_BIN} --wine-dlls ${QORVRI_WINE_DLLS}
            --wine-include ${QORVRI_WINE_INCLUDE}
    RESULT_VARIABLE _qorvri_sysroot_result)
  if(NOT _qorvri_sysroot_result EQUAL 0)
    message(FATAL_ERROR "the Visual C++ ABI libraries could not be made (see above)")
  endif()
endif()

set(CMAKE_C_COMPILER ${QORVRI_MSVC_ABI_SYSROOT}/bin/clang-cl)
set(CMAKE_CXX_COMPILER ${QORVRI_MSVC_ABI_SYSROOT}/bin/clang-cl)
set(CMAKE_LINKER ${QORVRI_LLVM_BIN}/lld-link)
set(CMAKE_AR ${QORVRI_LLVM_BIN}/llvm-lib)
set(CMAKE_RC_COMPILER ${QORVRI_LLVM_BIN}/llvm-rc)
set(CMAKE_MT ${QORVRI_LLVM_BIN}/llvm-mt)
# The release archive strips its binaries and the suite reads their sections; the
# debug information of this build is in the .pdb files, which are not shipped.
set(CMAKE_STRIP ${QORVRI_LLVM_BIN}/llvm-strip)
set(CMAKE_OBJDUMP ${QORVRI_LLVM_BIN}/llvm-objdump)

# The include folders in the order that matters: the runtime layer first (its headers
# wrap Wine's), then the standard library, Wine's C runtime, Wine's Windows API. /X: no
# other folder. WINE_UNICODE_NATIVE: WCHAR is wchar_t, as in the SDK (otherwise
# char16_t in C++, which changes the mangled name of every wide function).
set(_qorvri_flags
    "--target=x86_64-pc-windows-msvc -fms-compatibility-version=19.44 /X"
    "/imsvc${CMAKE_CURRENT_LIST_DIR}/msvc-abi/include /imsvc${QORVRI_MSVC_STL_DIR}/stl/inc"
    "/imsvc${QORVRI_WINE_INCLUDE}/msvcrt /imsvc${QORVRI_WINE_INCLUDE}/windows"
    "-DWINE_UNICODE_NATIVE -D_USE_STD_VECTOR_ALGORITHMS=0")
string(JOIN " " _qorvri_flags ${_qorvri_flags})
set(CMAKE_C_FLAGS_INIT "${_qorvri_flags}")
set(CMAKE_CXX_FLAGS_INIT "${_qorvri_flags}")
set(CMAKE_RC_FLAGS_INIT "/I${QORVRI_WINE_INCLUDE}/windows")
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "/libpath:${QORVRI_MSVC_ABI_SYSROOT}/lib")
endforeach()

# The runtime DLLs have no debug form here: /MD in every configuration, CMake's checks
# included.
set(CMAKE_MSVC_RUNTIME_LIBRARY MultiThreadedDLL)
set(CMAKE_TRY_COMPILE_CONFIGURATION Release)

set(CMAKE_FIND_ROOT_PATH ${QORVRI_MSVC_ABI_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
