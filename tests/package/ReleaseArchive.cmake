# The Windows release archive as a user gets it: CPack makes
# QORVriTools-<version>-win64.zip from the build, it is unpacked into a fresh folder,
# and qorvri.exe runs from there (under the emulator) on a sample of its own.
#
#   cmake -DCPACK=<cpack> -DCONFIG=<CPackConfig.cmake> -DWORK=<dir> -DVERSION=<version>
#         -DEMULATOR=<wine-run> -DOBJDUMP=<the toolchain's objdump> [-DPLATFORM=win64|win64-msvc]
#         [-DAPI_REFERENCE=<its index in the archive>] -P ReleaseArchive.cmake
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/unpacked")

execute_process(COMMAND ${CPACK} --config ${CONFIG} -G ZIP -B ${WORK}/package
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT PLATFORM)
  set(PLATFORM win64)
endif()
set(name QORVriTools-${VERSION}-${PLATFORM})
set(zip ${WORK}/package/${name}.zip)
if(NOT rc EQUAL 0 OR NOT EXISTS ${zip})
  message(FATAL_ERROR "cpack made no ${name}.zip (${rc}):\n${out}${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${zip}
                WORKING_DIRECTORY ${WORK}/unpacked RESULT_VARIABLE rc)
set(root ${WORK}/unpacked/${name})
if(NOT rc EQUAL 0 OR NOT IS_DIRECTORY ${root})
  message(FATAL_ERROR "${name}.zip does not unpack into ${name}/")
endif()

set(failures "")
if(PLATFORM MATCHES "msvc")
  # The Visual C++ build: import libraries in Visual C++'s form, the system's runtime
  # (none of it in the archive, Wine's DLLs least of all), and the README's honest word
  # on where it has run.
  set(build_files bin/QORVriToolsDiagnostics.dll lib/QORVriTools.lib lib/qorhost.lib)
  set(foreign_files bin/libstdc++-6.dll bin/libgcc_s_seh-1.dll bin/libwinpthread-1.dll
                    bin/msvcp140.dll bin/vcruntime140.dll bin/ucrtbase.dll lib/QORVriTools.dll.a)
  set(readme_says "built with clang-cl against Microsoft's standard\nlibrary"
                  "tested under Wine, not yet run on Windows" "host loads")
else()
  set(build_files bin/libQORVriToolsDiagnostics.dll bin/libstdc++-6.dll bin/libgcc_s_seh-1.dll
                  bin/libwinpthread-1.dll lib/QORVriTools.dll.a lib/qorhost.dll.a)
  set(foreign_files lib/QORVriTools.lib)
  set(readme_says "made with MinGW-w64" "win64-msvc.zip")
endif()
foreach(file ${foreign_files})
  if(EXISTS ${root}/${file})
    string(APPEND failures "the archive holds ${file}, which is not of this build\n")
  endif()
endforeach()
file(READ ${root}/README.txt readme)
string(REPLACE "\r\n" "\n" readme "${readme}")
foreach(words ${readme_says})
  string(FIND "${readme}" "${words}" at)
  if(at EQUAL -1)
    string(APPEND failures "README.txt does not say \"${words}\"\n")
  endif()
endforeach()
foreach(file
    bin/QORVriTools.dll bin/qorhost.dll bin/qorvri.exe ${build_files}
    lib/cmake/QORVriTools/QORVriToolsConfig.cmake
    lib/cmake/QORVriTools/QORVriToolsConfigVersion.cmake
    include/QORVriTools/QORMisc.h include/QORVriTools/QORVriIntServices.h
    include/QORVriTools/QORStoreCurrentCompInfo.h include/QORVriTools/host/QORUnicodeString.h
    samples/attributes.txt samples/axes.txt doc/json.md doc/formats.md README.txt
    doc/json.html doc/formats.html ${API_REFERENCE})
  if(NOT EXISTS ${root}/${file})
    string(APPEND failures "the archive lacks ${file}\n")
  endif()
endforeach()

# Fit to send: no binary carries debug information, and every text file for people has
# Windows line ends (the samples are exchange files, kept byte for byte; the API
# reference is read in a browser).
file(GLOB binaries ${root}/bin/*.exe ${root}/bin/*.dll)
if(NOT binaries)
  string(APPEND failures "no binary in bin/\n")
endif()
foreach(binary ${binaries})
  execute_process(COMMAND ${OBJDUMP} -h ${binary} RESULT_VARIABLE rc OUTPUT_VARIABLE sections
                  ERROR_VARIABLE err)
  get_filename_component(name ${binary} NAME)
  if(NOT rc EQUAL 0 OR NOT sections MATCHES "\\.text")
    string(APPEND failures "${OBJDUMP} cannot list the sections of ${name} (${rc}): ${err}\n")
  elseif(sections MATCHES "\\.debug_[a-z_]+")
    string(APPEND failures "${name} carries debug information (${CMAKE_MATCH_0})\n")
  endif()
endforeach()
file(GLOB_RECURSE texts RELATIVE ${root} ${root}/*.txt ${root}/*.md ${root}/*.html ${root}/*.h
     ${root}/*.cmake)
list(FILTER texts EXCLUDE REGEX "^(samples|doc/api)/")
list(LENGTH texts count)
if(count LESS 10)
  string(APPEND failures "only ${count} text files for people in the archive: ${texts}\n")
endif()
foreach(text ${texts})
  # No line feed without a carriage return before it, and no last line without its end.
  # The bytes in hex, one a word (file(READ) as text drops carriage returns).
  file(READ ${root}/${text} content HEX)
  string(REGEX REPLACE "(..)" "\\1 " bytes "${content}")
  string(REPLACE "0d 0a " "" bare "${bytes}")
  if(bare MATCHES "0a " OR NOT content MATCHES "0d0a$")
    string(APPEND failures "${text} has a line that does not end in CR LF\n")
  endif()
endforeach()

# Run from the unpacked folder alone: no setting of the caller's reaches the tool.
set(clean_environment
  --unset=QORHOST_TEMP_DIRECTORY --unset=QORHOST_SUPPORT_DLNAME --unset=QORHOST_LOCK_PART
  --unset=QORHOST_TRANSLATOR_MODE --unset=QORHOST_DLNAMES --unset=QORHOST_TRACE
  --unset=QORHOST_STORAGE --unset=TALVEXATTRIBUTECORRESPONDENCE --unset=QORTemp)
function(run_tool expected)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${clean_environment} ${EMULATOR}
                          bin/qorvri.exe ${ARGN}
                  WORKING_DIRECTORY ${root} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  string(REPLACE "\r\n" "\n" out "${out}")
  if(NOT rc EQUAL 0)
    string(APPEND failures "qorvri.exe ${ARGN} gave ${rc}:\n${out}${err}\n")
  endif()
  foreach(line ${expected})
    if(NOT out MATCHES "${line}")
      string(APPEND failures "qorvri.exe ${ARGN} printed no \"${line}\":\n${out}${err}\n")
    endif()
  endforeach()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()
run_tool("version: ${VERSION}\n;marker: 1\n" info)
run_tool("status: 0\n;name: Material\n" attributes samples/attributes.txt)

# The demo finds the archive's samples beside bin\ from any folder.
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${clean_environment} ${EMULATOR}
                        ${root}/bin/qorvri.exe demo
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
string(REPLACE "\r\n" "\n" out "${out}")
if(NOT rc EQUAL 0 OR NOT out MATCHES "samples: [A-Za-z]:[^\n]*[\\/]samples\n")
  string(APPEND failures "qorvri.exe demo, run from outside the archive, gave ${rc}:\n${out}${err}\n")
endif()

file(REMOVE_RECURSE "${WORK}")
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "${name}.zip unpacks and its qorvri.exe runs on its own samples")
