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
  # Each page also as HTML beside its Markdown (doc\json.html), for a user without a
  # Markdown viewer: Python's markdown module (Debian package python3-markdown).
  find_package(Python3 COMPONENTS Interpreter)
  set(QORVRI_MARKDOWN_PYTHON "")
  foreach(python ${Python3_EXECUTABLE} /usr/bin/python3)
    execute_process(COMMAND ${python} -c "import markdown" RESULT_VARIABLE rc
                    OUTPUT_QUIET ERROR_QUIET)
    if(rc EQUAL 0)
      set(QORVRI_MARKDOWN_PYTHON ${python})
      break()
    endif()
  endforeach()
  if(QORVRI_MARKDOWN_PYTHON)
    set(pages)
    foreach(doc ${QORVRI_USER_DOCS})
      get_filename_component(name ${doc} NAME_WE)
      set(page ${PROJECT_BINARY_DIR}/doc-html/${name}.html)
      add_custom_command(OUTPUT ${page}
        COMMAND ${QORVRI_MARKDOWN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/render-doc.py ${doc} ${page}
        DEPENDS ${doc} ${CMAKE_CURRENT_LIST_DIR}/render-doc.py
        COMMENT "The HTML page of docs/${name}.md")
      list(APPEND pages ${page})
    endforeach()
    add_custom_target(qorvri_doc_html ALL DEPENDS ${pages})
    install(FILES ${pages} DESTINATION doc)
  else()
    message(WARNING "Python's markdown module not found (Debian package python3-markdown): "
                    "the release archive gets no HTML pages of docs/")
  endif()

  # What the archive holds is fit to send, which the build's own install need not be:
  # cpack (and only cpack, which sets QORVRI_RELEASE_ARCHIVE) strips the binaries of
  # their debug information, which is not shipped (the build folder keeps the binaries
  # as linked, to debug with), and gives every text file for people Windows line ends
  # (README.txt, doc\, the headers, the CMake package). The samples stay byte for byte:
  # they are exchange files, and what check says of them depends on their bytes; so does
  # the API reference, which is read in a browser.
  set(CPACK_CUSTOM_INSTALL_VARIABLES QORVRI_RELEASE_ARCHIVE=ON)
  install(CODE "
    if(QORVRI_RELEASE_ARCHIVE)
      set(QORVRI_ARCHIVE_ROOT \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
      set(QORVRI_STRIP \"${CMAKE_STRIP}\")
      include(\"${CMAKE_CURRENT_LIST_DIR}/FinishReleaseArchive.cmake\")
    endif()")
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
