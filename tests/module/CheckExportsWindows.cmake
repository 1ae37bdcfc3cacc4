# Reads the export table of QORVriTools.dll (objdump -p), demangles it (c++filt) and
# checks it against the exported surface by the rules of the Linux check: every listed
# symbol present, the plain functions undecorated, nothing else exported.
execute_process(COMMAND ${OBJDUMP} -p ${LIBRARY} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${LIBRARY}")
endif()

# The names follow the "[Ordinal/Name Pointer] Table" heading, one "[ n] name" a line,
# up to the next empty line.
string(REPLACE "\n" ";" dump_lines "${dump}")
set(raw_names)
set(in_table FALSE)
foreach(line ${dump_lines})
  if(line MATCHES "\\[Ordinal/Name Pointer\\] Table")
    set(in_table TRUE)
  elseif(in_table AND line MATCHES "^[ \t]*\\[ *[0-9]+\\] (.+)$")
    list(APPEND raw_names "${CMAKE_MATCH_1}")
  elseif(in_table AND line MATCHES "^[ \t]*$")
    set(in_table FALSE)
  endif()
endforeach()
if(NOT raw_names)
  message(FATAL_ERROR "${LIBRARY} exports nothing")
endif()

# c++filt demangles each argument onto a line of its own and leaves plain names as
# they are.
execute_process(COMMAND ${CXXFILT} ${raw_names} OUTPUT_VARIABLE demangled RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "c++filt failed")
endif()
string(REGEX REPLACE "\n$" "" demangled "${demangled}")
string(REPLACE "\n" ";" names "${demangled}")

include(${CMAKE_CURRENT_LIST_DIR}/ExportLists.cmake)
qorvri_read_export_lists(${EXPECTED_DIR})
set(failures "")

# MinGW keeps a class's type-name string inside the DLL (its type information, which is
# exported, points to it), so only the Linux library exports it.
qorvri_check_listed("${raw_names}" "${names}" "^typeinfo name for " failures)

# A class exported whole takes its virtual table and type information with it: once
# the store exports anything, those two must be exported as well.
foreach(name ${names})
  if(name MATCHES "^QORStoreCurrentCompInfo::")
    foreach(data "vtable for QORStoreCurrentCompInfo" "typeinfo for QORStoreCurrentCompInfo")
      list(FIND names "${data}" at)
      if(at EQUAL -1)
        string(APPEND failures "  missing: ${data}\n")
      endif()
    endforeach()
    break()
  endif()
endforeach()

qorvri_finish_check(${LIBRARY} "${names}" "" "${failures}")
