# Reads the library's dynamic symbol table (nm -D) and checks it against the exported
# surface: every expected symbol present, and nothing else defined but the members of
# the three exported classes, their virtual tables and type information, and the two
# plain functions under their undecorated names.
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
                OUTPUT_VARIABLE raw RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
execute_process(COMMAND ${NM} -D --defined-only -C ${LIBRARY}
                OUTPUT_VARIABLE demangled RESULT_VARIABLE rc)

string(REPLACE "\n" ";" raw_lines "${raw}")
string(REPLACE "\n" ";" demangled_lines "${demangled}")

set(names)
foreach(line ${demangled_lines})
  if(line MATCHES "^[0-9a-fA-F]+ [A-Za-z] (.*)$")
    list(APPEND names "${CMAKE_MATCH_1}")
  endif()
endforeach()
set(raw_names)
foreach(line ${raw_lines})
  if(line MATCHES "^[0-9a-fA-F]+ [A-Za-z] (.*)$")
    list(APPEND raw_names "${CMAKE_MATCH_1}")
  endif()
endforeach()

set(failures "")
include(${CMAKE_CURRENT_LIST_DIR}/ExportLists.cmake)
qorvri_read_export_lists(${EXPECTED_DIR})
qorvri_check_listed("${raw_names}" "${names}" "" failures)

qorvri_finish_check(${LIBRARY} "${names}" "^(_init|_fini|_edata|_end|__bss_start)$" "${failures}")
