# The exported surface as the lists in exports/ give it, and the rule for what else may
# be exported; shared by the checks of the Linux and the Windows library.
#
# qorvri_read_export_lists(<dir>): sets QORVRI_EXPECTED (demangled member names) and
# QORVRI_PLAIN ("plain: NAME" lines: functions exported under undecorated names).
function(qorvri_read_export_lists dir)
  file(GLOB expected_files ${dir}/*.txt)
  set(expected)
  set(plain)
  foreach(f ${expected_files})
    file(STRINGS ${f} lines REGEX "^[^#]")
    foreach(line ${lines})
      if(line MATCHES "^plain: (.+)$")
        list(APPEND plain "${CMAKE_MATCH_1}")
      else()
        list(APPEND expected "${line}")
      endif()
    endforeach()
  endforeach()
  set(QORVRI_EXPECTED "${expected}" PARENT_SCOPE)
  set(QORVRI_PLAIN "${plain}" PARENT_SCOPE)
endfunction()

# qorvri_export_allowed(<demangled name> <result var>): true for members of the three
# exported classes, the virtual table and type information of the store, and the two
# plain functions; nothing of the stand-in or of the library's internals.
function(qorvri_export_allowed name out)
  if(name MATCHES "^(QORMisc|QORVriIntServices|QORStoreCurrentCompInfo)::"
     OR name MATCHES "^(vtable|typeinfo|typeinfo name) for QORStoreCurrentCompInfo$"
     OR name MATCHES "^(ORVANE_QPL2_INTERNAL_QORVriTools|CreateTIEQORIProjectFlagQORCrossmodContProjFlag)$")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# qorvri_check_listed(<raw names> <demangled names> <skip regex> <failures var>): appends
# to the failures each plain function missing from the raw (undecorated) names and each
# listed member missing from the demangled ones; members matching the skip regex ("" for
# none) are not required. Call qorvri_read_export_lists first.
function(qorvri_check_listed raw_names names skip failures_var)
  set(failures "${${failures_var}}")
  foreach(name ${QORVRI_PLAIN})
    list(FIND raw_names "${name}" at)
    if(at EQUAL -1)
      string(APPEND failures "  missing undecorated: ${name}\n")
    endif()
  endforeach()
  foreach(symbol ${QORVRI_EXPECTED})
    if(NOT skip STREQUAL "" AND symbol MATCHES "${skip}")
      continue()
    endif()
    list(FIND names "${symbol}" at)
    if(at EQUAL -1)
      string(APPEND failures "  missing: ${symbol}\n")
    endif()
  endforeach()
  set(${failures_var} "${failures}" PARENT_SCOPE)
endfunction()

# qorvri_finish_check(<library> <demangled names> <linker regex> <failures>): adds every
# name that is neither allowed nor a linker-defined symbol matching the regex ("" for
# none) as leaked, then fails with all failures, or reports the surface as ok.
function(qorvri_finish_check library names linker failures)
  foreach(name ${names})
    qorvri_export_allowed("${name}" allowed)
    if(NOT allowed AND (linker STREQUAL "" OR NOT name MATCHES "${linker}"))
      string(APPEND failures "  leaked: ${name}\n")
    endif()
  endforeach()
  if(failures)
    message(FATAL_ERROR "Exported surface of ${library} is wrong:\n${failures}")
  endif()
  list(LENGTH names count)
  message(STATUS "exported surface ok: ${count} symbols")
endfunction()
