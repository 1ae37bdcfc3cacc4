# The API reference: Doxygen over the contracts written at the declarations of the
# library's public headers, the host's interface, the diagnostics header and the
# stand-in's control surface. Target docs; built with everything when Doxygen is
# there, and installed with the package (share/doc/QORVriTools/api/index.html, in the
# Windows archive doc/api/index.html). Any warning fails it, so a declaration without
# its contract, or a contract Doxygen cannot read, breaks the build of the reference.
# Built against the real host (QORVRI_HOST_INCLUDE_DIR) there is none: it documents
# host/ and the stand-in, which that build leaves out.
if(QORVRI_HOST_INCLUDE_DIR)
  return()
endif()
find_package(Doxygen 1.9)
if(WIN32)
  set(QORVRI_INSTALL_APIDIR doc/api)
else()
  set(QORVRI_INSTALL_APIDIR ${CMAKE_INSTALL_DOCDIR}/api)
endif()
# Where the reference was not built, the install puts a line in its place that says how
# to build it, as README.txt of the reference's folder.
set(QORVRI_API_NOTE ${PROJECT_BINARY_DIR}/docs/api-not-built/README.txt)
if(NOT DOXYGEN_FOUND)
  message(STATUS "doxygen not found: the API reference (target docs) is not built")
  file(WRITE ${QORVRI_API_NOTE}
       "The API reference was not built: install Doxygen (Debian package doxygen), "
       "configure ${PROJECT_BINARY_DIR} again, run \"cmake --build ${PROJECT_BINARY_DIR} "
       "--target docs\" and install again.\n")
  if(QORVRI_INSTALL)
    install(FILES ${QORVRI_API_NOTE} DESTINATION ${QORVRI_INSTALL_APIDIR} COMPONENT Reference)
  endif()
  # The suite's summary says so too: no declaration's contract has been checked.
  if(QORVRI_BUILD_TESTS)
    add_test(NAME docs.api_reference COMMAND ${CMAKE_COMMAND} -E echo
             "skipped: doxygen not found (Debian package doxygen): the API reference is not built, no contract is checked")
    set_tests_properties(docs.api_reference PROPERTIES SKIP_REGULAR_EXPRESSION "skipped: ")
  endif()
  return()
endif()

set(DOXYGEN_PROJECT_NAME QORVriTools)
set(DOXYGEN_PROJECT_NUMBER ${PROJECT_VERSION})
set(DOXYGEN_PROJECT_BRIEF "The library's services, the host's interface it calls, and the stand-in's control surface")
set(DOXYGEN_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/docs)
set(DOXYGEN_HTML_OUTPUT api)
set(DOXYGEN_GENERATE_HTML YES)
set(DOXYGEN_GENERATE_LATEX NO)
set(DOXYGEN_GENERATE_TREEVIEW YES)
set(DOXYGEN_FULL_PATH_NAMES NO)
# The first sentence of a contract is its summary; the contracts are plain text, not
# Markdown (a marker such as **attributes is no emphasis).
set(DOXYGEN_JAVADOC_AUTOBRIEF YES)
set(DOXYGEN_MARKDOWN_SUPPORT NO)
set(DOXYGEN_AUTOLINK_SUPPORT NO)
set(DOXYGEN_EXTRACT_ALL NO)
set(DOXYGEN_EXTRACT_PRIVATE NO)
set(DOXYGEN_EXTRACT_STATIC YES)
set(DOXYGEN_DISTRIBUTE_GROUP_DOC YES)
set(DOXYGEN_SORT_MEMBER_DOCS NO)
set(DOXYGEN_SHOW_INCLUDE_FILES NO)
set(DOXYGEN_FILE_PATTERNS *.h *.dox)
# The export macros are spelled out by the compiler, not by the reader.
set(DOXYGEN_ENABLE_PREPROCESSING YES)
set(DOXYGEN_MACRO_EXPANSION YES)
set(DOXYGEN_EXPAND_ONLY_PREDEF YES)
set(DOXYGEN_PREDEFINED QORVRITOOLS_API= QORHOST_API= QORVRIDIAG_API= STDMETHODCALLTYPE=)
set(DOXYGEN_QUIET YES)
set(DOXYGEN_WARNINGS YES)
set(DOXYGEN_WARN_IF_UNDOCUMENTED YES)
set(DOXYGEN_WARN_IF_DOC_ERROR YES)
# @param and @return only where they add something: a contract need not list them all.
set(DOXYGEN_WARN_NO_PARAMDOC NO)
set(DOXYGEN_WARN_AS_ERROR FAIL_ON_WARNINGS)

# Every header a target publishes (its HEADERS file set).
set(QORVRI_API_HEADERS)
foreach(target QORVriTools QORVriToolsDiagnostics qorhost_interface qorhost_control)
  get_target_property(headers ${target} HEADER_SET)
  list(APPEND QORVRI_API_HEADERS ${headers})
endforeach()
doxygen_add_docs(docs ${PROJECT_SOURCE_DIR}/docs/api/mainpage.dox ${QORVRI_API_HEADERS} ALL
  COMMENT "The API reference: ${PROJECT_BINARY_DIR}/docs/api/index.html")

# An install component of its own: the reference describes the diagnostics library
# too, which comes only with its own component. A build of some targets alone (the
# README's first command builds the demo) has no reference yet: the install then holds
# the line that says how to build it, and says so, rather than failing half-way.
file(WRITE ${QORVRI_API_NOTE}
     "The API reference was not built: run \"cmake --build ${PROJECT_BINARY_DIR} --target "
     "docs\" and install again.\n")
if(QORVRI_INSTALL)
  install(CODE "
    if(EXISTS \"${PROJECT_BINARY_DIR}/docs/api/index.html\")
      file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${QORVRI_INSTALL_APIDIR}\"
           TYPE DIRECTORY FILES \"${PROJECT_BINARY_DIR}/docs/api/\")
    else()
      message(STATUS \"The API reference was not built: cmake --build ${PROJECT_BINARY_DIR} --target docs, then install again\")
      file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${QORVRI_INSTALL_APIDIR}\"
           TYPE FILE FILES \"${QORVRI_API_NOTE}\")
    endif()" COMPONENT Reference)
endif()
