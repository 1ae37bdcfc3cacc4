# Reads the export table of a Visual C++ ABI QORVriTools.dll (llvm-readobj), undecorates
# the names (llvm-undname) into the form of the member lists and checks them by the rules
# of the other checks: every listed member present, the plain functions undecorated,
# nothing else exported.
#
#   cmake -DLIBRARY=<dll> -DREADOBJ=<llvm-readobj> -DUNDNAME=<llvm-undname>
#         -DEXPECTED_DIR=<exports/> -P CheckExportsMsvc.cmake
execute_process(COMMAND ${READOBJ} --coff-exports ${LIBRARY} OUTPUT_VARIABLE dump
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "llvm-readobj failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "Name: [^\n]+" lines "${dump}")
set(raw_names)
foreach(line ${lines})
  string(REGEX REPLACE "^Name: " "" name "${line}")
  list(APPEND raw_names "${name}")
endforeach()
if(NOT raw_names)
  message(FATAL_ERROR "${LIBRARY} exports nothing")
endif()

# Every decorated name must carry the Visual C++ scheme: a GNU one (_Z...) here would be
# a library no Visual C++ host can call.
set(failures "")
set(names)
foreach(raw ${raw_names})
  if(raw MATCHES "^_Z")
    string(APPEND failures "  GNU-decorated: ${raw}\n")
    list(APPEND names "${raw}")
    continue()
  endif()
  if(NOT raw MATCHES "^\\?")
    list(APPEND names "${raw}")  # a plain function, undecorated
    continue()
  endif()
  execute_process(COMMAND ${UNDNAME} "${raw}" OUTPUT_VARIABLE out RESULT_VARIABLE rc)
  # llvm-undname echoes the name on a line of its own first.
  string(FIND "${out}" "\n" end)
  math(EXPR end "${end} + 1")
  string(SUBSTRING "${out}" ${end} -1 out)
  string(STRIP "${out}" out)
  if(NOT rc EQUAL 0 OR out STREQUAL "" OR out MATCHES "^invalid")
    string(APPEND failures "  cannot undecorate: ${raw}\n")
    continue()
  endif()
  # "public: static long __cdecl QORVriIntServices::LockQORPart(class QORDocument *)" is
  # "QORVriIntServices::LockQORPart(QORDocument*)" in the lists' words.
  string(REPLACE " __ptr64" "" out "${out}")
  if(out MATCHES "^const ([A-Za-z_][A-Za-z0-9_]*)::`vftable'$")
    set(name "vtable for ${CMAKE_MATCH_1}")
  elseif(out MATCHES "__cdecl (.*)$")
    set(name "${CMAKE_MATCH_1}")
    string(REGEX REPLACE "(^|[(, ])(class|struct|union|enum) " "\\1" name "${name}")
    string(REPLACE " *" "*" name "${name}")
    string(REPLACE " &" "&" name "${name}")
    string(REPLACE "(void)" "()" name "${name}")
    string(REPLACE "unsigned __int64" "unsigned long long" name "${name}")
    string(REPLACE "__int64" "long long" name "${name}")
  elseif(out MATCHES "([A-Za-z_][A-Za-z0-9_]*::[A-Za-z_][A-Za-z0-9_]*)$")
    set(name "${CMAKE_MATCH_1}")  # a static data member
  else()
    string(APPEND failures "  not understood: ${raw} (${out})\n")
    continue()
  endif()
  list(APPEND names "${name}")
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/ExportLists.cmake)
qorvri_read_export_lists(${EXPECTED_DIR})

# Visual C++ exports a class's vftable but never its type information (each module
# makes its own), so the lists' type-information lines are not asked for here.
qorvri_check_listed("${raw_names}" "${names}" "^typeinfo( name)? for " failures)

# A class exported whole takes its vftable with it.
foreach(name ${names})
  if(name MATCHES "^QORStoreCurrentCompInfo::")
    list(FIND names "vtable for QORStoreCurrentCompInfo" at)
    if(at EQUAL -1)
      string(APPEND failures "  missing: vtable for QORStoreCurrentCompInfo\n")
    endif()
    break()
  endif()
endforeach()

qorvri_finish_check(${LIBRARY} "${names}" "" "${failures}")
