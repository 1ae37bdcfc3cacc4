# The last step of cpack's install for the release archive (see ReleaseArchive.cmake):
# the binaries of bin/ stripped of their debug information, and the text files for
# people given Windows line ends. QORVRI_ARCHIVE_ROOT is the staged archive's folder,
# QORVRI_STRIP the toolchain's strip.
file(GLOB binaries ${QORVRI_ARCHIVE_ROOT}/bin/*.exe ${QORVRI_ARCHIVE_ROOT}/bin/*.dll)
foreach(binary ${binaries})
  execute_process(COMMAND ${QORVRI_STRIP} --strip-unneeded ${binary}
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot strip ${binary} (${rc}): ${err}")
  endif()
endforeach()

file(GLOB_RECURSE texts RELATIVE ${QORVRI_ARCHIVE_ROOT}
     ${QORVRI_ARCHIVE_ROOT}/*.txt ${QORVRI_ARCHIVE_ROOT}/*.md ${QORVRI_ARCHIVE_ROOT}/*.html
     ${QORVRI_ARCHIVE_ROOT}/*.h ${QORVRI_ARCHIVE_ROOT}/*.cmake)
foreach(text ${texts})
  # The samples are exchange files, kept byte for byte; the API reference is generated
  # for a browser, which takes either line end.
  if(text MATCHES "^(samples|doc/api)/")
    continue()
  endif()
  file(READ ${QORVRI_ARCHIVE_ROOT}/${text} content)
  string(REPLACE "\r\n" "\n" content "${content}")
  string(REPLACE "\n" "\r\n" content "${content}")
  file(WRITE ${QORVRI_ARCHIVE_ROOT}/${text} "${content}")
endforeach()
