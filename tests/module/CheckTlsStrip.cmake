# The post-link TLS step on scratch DLLs: it clears a directory that holds only the
# runtime's own, and fails the build, with its message, for a TLS callback or native
# thread-local data of the DLL's own, and when it cannot count the dynamic initialisers.
#
#   cmake -DSTRIP=<StripTlsDirectory.cmake> -DNM=<nm> -DOBJDUMP=<objdump> -DWORK=<dir>
#         -DPLAIN=<dll> -DCALLBACK=<dll> -DTHREAD_DATA=<dll> -P CheckTlsStrip.cmake
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(failures "")

# The step on a copy of dll, with nm (or the nm given as a fourth argument).
function(run_strip dll out_rc out_text)
  set(nm ${NM})
  if(ARGC GREATER 3)
    set(nm ${ARGV3})
  endif()
  get_filename_component(name "${dll}" NAME)
  file(COPY_FILE "${dll}" "${WORK}/${name}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DDLL=${WORK}/${name} -DNM=${nm} -P ${STRIP}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${out_rc} ${rc} PARENT_SCOPE)
  set(${out_text} "${out}${err}" PARENT_SCOPE)
endfunction()

function(tls_entry dll out)
  get_filename_component(name "${dll}" NAME)
  execute_process(COMMAND ${OBJDUMP} -p "${WORK}/${name}" OUTPUT_VARIABLE headers)
  string(REGEX MATCH "Entry 9 [0-9a-f]+ [0-9a-f]+" entry "${headers}")
  set(${out} "${entry}" PARENT_SCOPE)
endfunction()

run_strip("${PLAIN}" rc text)
tls_entry("${PLAIN}" entry)
if(NOT rc EQUAL 0)
  string(APPEND failures "the runtime's own TLS directory was refused:\n${text}\n")
elseif(NOT entry STREQUAL "Entry 9 0000000000000000 00000000")
  string(APPEND failures "the runtime's own TLS directory was not cleared: ${entry}\n")
endif()

set(refused
  "CALLBACK|a TLS callback that is not the runtime's: [^\n]*OnThreadNotification"
  "THREAD_DATA|thread-local data: scratchPerThread")
foreach(case ${refused})
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 variable)
  list(GET case 1 expected)
  run_strip("${${variable}}" rc text)
  tls_entry("${${variable}}" entry)
  if(rc EQUAL 0)
    string(APPEND failures "${variable}: the step passed where it must fail\n")
  elseif(NOT text MATCHES "would silently break" OR NOT text MATCHES "${expected}")
    string(APPEND failures "${variable}: not the expected message (${expected}):\n${text}\n")
  endif()
  if(entry STREQUAL "Entry 9 0000000000000000 00000000")
    string(APPEND failures "${variable}: the refused DLL was changed all the same\n")
  endif()
endforeach()

# An nm that does not show the runtime's markers of the dynamic initialisers: the step
# cannot count them, and says so rather than take the list for empty.
file(WRITE "${WORK}/nm-without-markers" "#!/bin/sh\n'${NM}' \"$@\" | grep -v ' __xd_'\n")
file(CHMOD "${WORK}/nm-without-markers" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
run_strip("${PLAIN}" rc text "${WORK}/nm-without-markers")
tls_entry("${PLAIN}" entry)
if(rc EQUAL 0)
  string(APPEND failures "without the markers the step passed where it must fail\n")
elseif(NOT text MATCHES "cannot be counted")
  string(APPEND failures "without the markers, not the expected message:\n${text}\n")
endif()
if(entry STREQUAL "Entry 9 0000000000000000 00000000")
  string(APPEND failures "without the markers the DLL was changed all the same\n")
endif()

file(REMOVE_RECURSE "${WORK}")
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "the TLS step clears the runtime's directory and refuses the rest")
