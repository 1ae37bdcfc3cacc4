# Installs the build into a prefix, configures and builds the consumer project against
# it with find_package(QORVriTools), and runs the consumer. Each run works in a folder of
# its own: WORK, when a script that includes this one has made it afresh, else one made
# under WORK_ROOT and removed when the run passed (kept, and named, when it failed). So
# two runs of the suite at once never share an install or a build.
cmake_policy(VERSION 3.25)
if(DEFINED WORK)
  set(work ${WORK})
else()
  if(NOT WORK_ROOT)
    message(FATAL_ERROR "neither WORK nor WORK_ROOT given")
  endif()
  execute_process(COMMAND mktemp -d ${WORK_ROOT}/run-XXXXXX RESULT_VARIABLE rc
                  OUTPUT_VARIABLE work ERROR_VARIABLE error OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rc EQUAL 0 OR NOT IS_DIRECTORY "${work}")
    message(FATAL_ERROR "no folder of its own under ${WORK_ROOT}: ${error}")
  endif()
endif()
set(PREFIX ${work}/prefix)
set(CONSUMER_BUILD ${work}/consumer)
function(run what)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${work} RESULT_VARIABLE rc
                  OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}), in ${work}:\n${out}")
  endif()
  message(STATUS "${what}: ok")
endfunction()

run("install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX})

foreach(file lib/cmake/QORVriTools/QORVriToolsConfig.cmake
             lib/cmake/QORVriTools/QORVriToolsDiagnosticsTargets.cmake
             include/QORVriTools/QORVriToolsStatus.h
             include/QORVriTools/diagnostics/QORVriToolsDiagnostics.h
             bin/qorvri${EXE_SUFFIX} ${API_REFERENCE})
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

# Where the reference was not built, its folder holds the line that says how to build it.
if(API_NOTE)
  file(STRINGS ${PREFIX}/${API_NOTE} note REGEX "--target docs")
  if(NOT note)
    message(FATAL_ERROR "the install does not say how to build the API reference")
  endif()
endif()

# The diagnostics library's header comes with its own component only: an install of
# everything else leaves it out, and puts nothing of it on the library's include path.
set(without ${work}/prefix-without-diagnostics)
run("install without diagnostics" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${without}
    --component Unspecified)
file(GLOB_RECURSE leaked RELATIVE ${without} ${without}/*QORVriToolsDiagnostics*)
if(leaked OR NOT EXISTS ${without}/include/QORVriTools/QORMisc.h)
  message(FATAL_ERROR "the install without diagnostics holds ${leaked}")
endif()
# Nor the stand-in's control surface, a component of its own (HostControl).
file(GLOB_RECURSE leaked RELATIVE ${without} ${without}/*QORHostControl*
     ${without}/include/QORVriTools/standin/*)
if(leaked)
  message(FATAL_ERROR "the install of the library alone holds the control surface: ${leaked}")
endif()
file(REMOVE_RECURSE ${without})

# Every installed header is one the consumer includes (and so one whose library it
# links and calls): a header installed without its definition has no place there.
file(GLOB_RECURSE installed_headers RELATIVE ${PREFIX}/include ${PREFIX}/include/*.h)
file(STRINGS ${CONSUMER_SOURCE}/main.cpp included REGEX "^#include <QOR[A-Za-z]*\\.h>")
list(TRANSFORM included REPLACE "^#include <(.*)>$" "\\1")
set(not_included)
foreach(header ${installed_headers})
  get_filename_component(name ${header} NAME)
  if(NOT name IN_LIST included)
    list(APPEND not_included ${header})
  endif()
endforeach()
if(not_included)
  message(FATAL_ERROR "installed but not used by the consumer: ${not_included}")
endif()
list(LENGTH installed_headers count)
list(LENGTH included used)
if(NOT count EQUAL used)
  message(FATAL_ERROR "the consumer includes ${used} headers, ${count} are installed")
endif()

# Only the installed package may be found: no path into the source or build tree.
if(TOOLCHAIN_FILE)
  set(find_args -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE} ${TOOLCHAIN_SETTINGS}
                -DQORVriTools_DIR=${PREFIX}/lib/cmake/QORVriTools)
else()
  set(find_args -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_PREFIX_PATH=${PREFIX})
endif()
run("configure consumer" ${CMAKE_COMMAND} -S ${CONSUMER_SOURCE} -B ${CONSUMER_BUILD}
    -G ${GENERATOR} ${find_args}
    # Linked as the package was (a sanitized package needs its sanitizer runtimes).
    "-DCMAKE_EXE_LINKER_FLAGS=${EXE_LINKER_FLAGS}"
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
run("build consumer" ${CMAKE_COMMAND} --build ${CONSUMER_BUILD})
if(EMULATOR)
  # Windows finds the DLLs beside the program.
  file(COPY ${CONSUMER_BUILD}/consumer${EXE_SUFFIX} DESTINATION ${PREFIX}/bin)
  run("run consumer" ${EMULATOR} ${PREFIX}/bin/consumer${EXE_SUFFIX})
else()
  run("run consumer" ${CONSUMER_BUILD}/consumer)
endif()
run("run installed qorvri" ${EMULATOR} ${PREFIX}/bin/qorvri${EXE_SUFFIX} info)

# The installed demo finds the installed samples from anywhere, and the documentation
# its --help names is installed beside them.
if(EXE_SUFFIX)
  set(docs ${PREFIX}/doc)
else()
  set(docs ${PREFIX}/share/doc/QORVriTools)
endif()
foreach(page json.md formats.md)
  if(NOT EXISTS ${docs}/${page})
    message(FATAL_ERROR "not installed: ${docs}/${page}")
  endif()
endforeach()
set(elsewhere ${CONSUMER_BUILD}/elsewhere)
file(MAKE_DIRECTORY ${elsewhere}/tmp)
if(EMULATOR)
  # Under Wine the demo's own folder goes to the emulator prefix's temporary folder,
  # inside the build tree.
  set(demo ${EMULATOR} ${PREFIX}/bin/qorvri${EXE_SUFFIX} demo)
  set(expected "samples: [A-Za-z]:[^\n]*[\\/]samples\n")
else()
  set(demo ${CMAKE_COMMAND} -E env TMPDIR=${elsewhere}/tmp ${PREFIX}/bin/qorvri demo)
  set(expected "samples: ${PREFIX}/share/QORVriTools/samples\n")
endif()
execute_process(COMMAND ${demo} WORKING_DIRECTORY ${elsewhere} RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REPLACE "\r\n" "\n" out "${out}")
if(NOT rc EQUAL 0 OR NOT out MATCHES "${expected}")
  message(FATAL_ERROR "the installed qorvri demo, run from ${elsewhere}, gave ${rc}:\n${out}${err}")
endif()
message(STATUS "run installed qorvri demo from another folder: ok")
if(NOT DEFINED WORK)
  file(REMOVE_RECURSE ${work})
endif()
