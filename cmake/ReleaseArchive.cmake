# The release archive a user unpacks and runs: CPack's ZIP of what is installed, plus
# the samples and a short README. From the Windows cross build it is
# QORVriTools-<version>-win64.zip (cpack --preset mingw-zip), from the Visual C++ ABI
# build QORVriTools-<version>-win64-msvc.zip (cpack --preset msvc-abi-zip); each
# platform gets its own name.
# The user documentation goes with the tool, whose --help points to docs/json.md.
file(GLOB QORVRI_USER_DOCS ${PROJECT_SOURCE_DIR}/docs/*.md)
# What the archive's README says of the build: which host it serves, and for the
# Visual C++ ABI build how far it has been tried.
if(MSVC)
  set(QORVRI_RELEASE_RUNTIME "the Visual C++ runtime is the system's (see below)")
  set(QORVRI_RELEASE_BUILD_NOTE [=[This is the Visual C++ build: built with clang-cl against Microsoft's standard
library (the Visual C++ ABI, /MD), tested under Wine, not yet run on Windows.
Its exported C++ classes serve a host and modules built with Visual C++ 2022;
this is the DLL such a host loads. It uses the system's Visual C++ runtime
(vcruntime140.dll, msvcp140.dll and the Universal C runtime, from the Visual
C++ Redistributable for x64), which is not in this archive.]=])
else()
  set(QORVRI_RELEASE_RUNTIME "the C++ runtime DLLs they share")
  set(QORVRI_RELEASE_BUILD_NOTE [=[This build is made with MinGW-w64: its exported C++ classes serve a host and
modules built with MinGW-w64. A host built with Visual C++ loads the Visual C++
build instead (QORVriTools-<version>-win64-msvc.zip).]=])
endif()
if(WIN32)
  # The archive's own README speaks of the Windows folder it is unpacked into.
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/samples/ DESTINATION samples
          PATTERN ".git*" EXCLUDE)
  install(FILES ${QORVRI_USER_DOCS} DESTINATION doc)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/ReleaseReadme.txt.in
                 ${PROJECT_BINARY_DIR}/ReleaseReadme.txt @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/ReleaseReadme.txt DESTINATION . RENAME README.txt)
else()
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/samples/
          DESTINATION ${CMAKE_INSTALL_DATADIR}/QORVriTools/samples PATTERN ".git*" EXCLUDE)
  install(FILES ${QORVRI_USER_DOCS} DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

if(WIN32 AND MSVC AND CMAKE_SIZEOF_VOID_P EQUAL 8)
  # The Visual C++ ABI build has an archive of its own name beside MinGW's.
  set(QORVRI_PACKAGE_PLATFORM win64-msvc)
elseif(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(QORVRI_PACKAGE_PLATFORM win64)
elseif(WIN32)
  set(QORVRI_PACKAGE_PLATFORM win32)
else()
  string(TOLOWER "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" QORVRI_PACKAGE_PLATFORM)
endif()
set(CPACK_PACKAGE_NAME QORVriTools)
set(CPACK_PACKAGE_VENDOR "QORVriTools")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "QORVriTools, a module of the VireonInterfaces framework")
set(CPACK_PACKAGE_FILE_NAME "QORVriTools-${PROJECT_VERSION}-${QORVRI_PACKAGE_PLATFORM}")
set(CPACK_GENERATOR ZIP)
# One folder of that name in the archive, so that unpacking never scatters files.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
