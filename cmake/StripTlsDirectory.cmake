# Post-link step for the MinGW build of QORVriTools.dll: clears the image's TLS
# directory entry.
#
# MinGW's start-up code gives every DLL a TLS directory (for the runtime's TLS
# callbacks), and Windows refuses DisableThreadLibraryCalls for a DLL that has one, so
# the module entry could not switch thread notifications off. The library has no
# thread-local data and registers no thread-key destructors, so the callbacks have
# nothing to do; without the entry the loader treats the DLL as TLS-free and the
# entry's call succeeds.
#
#   cmake -DDLL=<path> -P StripTlsDirectory.cmake
if(NOT DLL OR NOT EXISTS "${DLL}")
  message(FATAL_ERROR "StripTlsDirectory: no DLL given")
endif()

file(READ "${DLL}" image LIMIT 4096 HEX)

# Little-endian unsigned value of count bytes at offset.
function(read_le out offset count)
  math(EXPR at "${offset} * 2")
  math(EXPR len "${count} * 2")
  string(SUBSTRING "${image}" ${at} ${len} bytes)
  set(value "")
  foreach(i RANGE 1 ${count})
    math(EXPR from "${len} - ${i} * 2")
    string(SUBSTRING "${bytes}" ${from} 2 byte)
    string(APPEND value "${byte}")
  endforeach()
  math(EXPR value "0x${value}" OUTPUT_FORMAT DECIMAL)
  set(${out} ${value} PARENT_SCOPE)
endfunction()

read_le(mz 0 2)
if(NOT mz EQUAL 23117)  # "MZ"
  message(FATAL_ERROR "StripTlsDirectory: ${DLL} is not a PE image")
endif()
read_le(pe 60 4)
read_le(signature ${pe} 4)
if(NOT signature EQUAL 17744)  # "PE\0\0"
  message(FATAL_ERROR "StripTlsDirectory: ${DLL} has no PE header")
endif()
math(EXPR optional "${pe} + 24")
read_le(magic ${optional} 2)
if(NOT magic EQUAL 523)  # PE32+
  message(FATAL_ERROR "StripTlsDirectory: ${DLL} is not a 64-bit image")
endif()
math(EXPR directories "${optional} + 112")
math(EXPR count_at "${optional} + 108")
read_le(count ${count_at} 4)
if(count LESS 10)
  return()
endif()
math(EXPR tls_entry "${directories} + 9 * 8")
read_le(tls_rva ${tls_entry} 4)
if(tls_rva EQUAL 0)
  return()
endif()

find_program(DD dd REQUIRED)
execute_process(
  COMMAND ${DD} if=/dev/zero "of=${DLL}" bs=1 seek=${tls_entry} count=8 conv=notrunc
  RESULT_VARIABLE rc ERROR_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "StripTlsDirectory: cannot write ${DLL}")
endif()
