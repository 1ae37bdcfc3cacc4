# Post-link step for the MinGW build of QORVriTools.dll: clears the image's TLS
# directory entry, after checking that nothing is lost by it.
#
# MinGW's start-up code gives every DLL a TLS directory (for the runtime's TLS
# callbacks), and Windows refuses DisableThreadLibraryCalls for a DLL that has one, so
# the module entry could not switch thread notifications off. Without the entry the
# loader treats the DLL as TLS-free: no callback of the directory runs and no TLS block
# is made for a thread. That is only right while the directory holds nothing but the
# runtime's own, which have nothing to do for this library: the callbacks
# __dyn_tls_init (which runs the dynamic TLS initialisers, of which there are none) and
# __dyn_tls_dtor, and TLS data that is only the empty _tls_start and _tls_end markers.
# Anything more (a TLS callback of our own, __declspec(thread) style data, a thread-local
# with a dynamic initialiser in native TLS) fails the build here instead of being
# silently broken. (GCC's thread_local for MinGW uses emulated TLS, whose keys live in
# the thread library's DLL; it does not touch this directory.)
#
#   cmake -DDLL=<path> -DNM=<nm of the toolchain> -P StripTlsDirectory.cmake
#   (-DCHECK_ONLY=ON checks without clearing)
cmake_policy(VERSION 3.25)
if(NOT DLL OR NOT EXISTS "${DLL}")
  message(FATAL_ERROR "StripTlsDirectory: no DLL given")
endif()
get_filename_component(dll_name "${DLL}" NAME)

# Little-endian unsigned value of count bytes at a file offset.
function(read_le out offset count)
  file(READ "${DLL}" bytes OFFSET ${offset} LIMIT ${count} HEX)
  string(LENGTH "${bytes}" len)
  math(EXPR want "${count} * 2")
  if(NOT len EQUAL want)
    message(FATAL_ERROR "StripTlsDirectory: ${dll_name} ends before offset ${offset} + ${count}")
  endif()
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
  message(FATAL_ERROR "StripTlsDirectory: ${dll_name} is not a PE image")
endif()
read_le(pe 60 4)
read_le(signature ${pe} 4)
if(NOT signature EQUAL 17744)  # "PE\0\0"
  message(FATAL_ERROR "StripTlsDirectory: ${dll_name} has no PE header")
endif()
math(EXPR optional "${pe} + 24")
read_le(magic ${optional} 2)
if(NOT magic EQUAL 523)  # PE32+
  message(FATAL_ERROR "StripTlsDirectory: ${dll_name} is not a 64-bit image")
endif()
math(EXPR count_at "${optional} + 108")
read_le(count ${count_at} 4)
if(count LESS 10)
  return()
endif()
math(EXPR tls_entry "${optional} + 112 + 9 * 8")
read_le(tls_rva ${tls_entry} 4)
if(tls_rva EQUAL 0)
  return()
endif()

# The sections, to find what a virtual address holds in the file.
math(EXPR at "${pe} + 6")
read_le(section_count ${at} 2)
math(EXPR at "${pe} + 20")
read_le(optional_size ${at} 2)
math(EXPR at "${optional} + 24")
read_le(image_base ${at} 8)
set(sections)
math(EXPR last "${section_count} - 1")
foreach(i RANGE 0 ${last})
  math(EXPR header "${optional} + ${optional_size} + 40 * ${i}")
  math(EXPR at "${header} + 8")
  read_le(virtual_size ${at} 4)
  math(EXPR at "${header} + 12")
  read_le(virtual_address ${at} 4)
  math(EXPR at "${header} + 16")
  read_le(raw_size ${at} 4)
  math(EXPR at "${header} + 20")
  read_le(raw_pointer ${at} 4)
  list(APPEND sections "${virtual_address}:${virtual_size}:${raw_size}:${raw_pointer}")
endforeach()

# File offset of a virtual address; fails when the file holds no bytes for it.
function(offset_of out va)
  math(EXPR rva "${va} - ${image_base}")
  foreach(section ${sections})
    string(REPLACE ":" ";" fields "${section}")
    list(GET fields 0 start)
    list(GET fields 2 size)
    list(GET fields 3 pointer)
    math(EXPR end "${start} + ${size}")
    if(rva GREATER_EQUAL start AND rva LESS end)
      math(EXPR offset "${pointer} + ${rva} - ${start}")
      set(${out} ${offset} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "StripTlsDirectory: ${dll_name}: no file bytes at address ${va}")
endfunction()

# The symbols, to tell the runtime's callbacks and markers from anything else.
if(NOT NM)
  message(FATAL_ERROR "StripTlsDirectory: no nm given (-DNM=...)")
endif()
execute_process(COMMAND ${NM} "${DLL}" OUTPUT_VARIABLE symbols RESULT_VARIABLE rc
                ERROR_QUIET)
if(NOT rc EQUAL 0 OR NOT symbols MATCHES "_tls_used")
  message(FATAL_ERROR "StripTlsDirectory: ${dll_name} has no symbol table, so its TLS "
                      "directory cannot be checked before it is cleared")
endif()

# The names nm gives an address (section names left out), and the address of a name.
function(names_at out va)
  math(EXPR hex "${va}" OUTPUT_FORMAT HEXADECIMAL)
  string(SUBSTRING "${hex}" 2 -1 hex)
  string(TOLOWER "${hex}" hex)
  string(LENGTH "${hex}" len)
  while(len LESS 16)
    string(PREPEND hex "0")
    math(EXPR len "${len} + 1")
  endwhile()
  string(REGEX MATCHALL "\n${hex} [A-Za-z] [^.\n][^\n]*" lines "\n${symbols}")
  set(names)
  foreach(line ${lines})
    string(REGEX REPLACE "^\n[0-9a-f]+ [A-Za-z] " "" name "${line}")
    list(APPEND names "${name}")
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()
function(address_of out name)
  set(${out} "" PARENT_SCOPE)
  if("\n${symbols}" MATCHES "\n([0-9a-f]+) [A-Za-z] ${name}\n")
    math(EXPR value "0x${CMAKE_MATCH_1}" OUTPUT_FORMAT DECIMAL)
    set(${out} ${value} PARENT_SCOPE)
  endif()
endfunction()

set(problems "")
math(EXPR directory_va "${image_base} + ${tls_rva}")
offset_of(directory ${directory_va})
read_le(data_start ${directory} 8)
math(EXPR at "${directory} + 8")
read_le(data_end ${at} 8)
math(EXPR at "${directory} + 24")
read_le(callbacks ${at} 8)
math(EXPR at "${directory} + 32")
read_le(zero_fill ${at} 4)

# TLS callbacks: only the runtime's own two.
set(runtime_callbacks __dyn_tls_init __dyn_tls_dtor)
if(NOT callbacks EQUAL 0)
  offset_of(entry ${callbacks})
  foreach(guard RANGE 0 64)
    read_le(callback ${entry} 8)
    if(callback EQUAL 0)
      break()
    endif()
    names_at(names ${callback})
    set(known FALSE)
    foreach(name ${names})
      if(name IN_LIST runtime_callbacks)
        set(known TRUE)
      endif()
    endforeach()
    if(NOT known)
      math(EXPR shown "${callback}" OUTPUT_FORMAT HEXADECIMAL)
      if(names)
        string(REPLACE ";" ", " shown "${names}")
      endif()
      string(APPEND problems "  a TLS callback that is not the runtime's: ${shown}\n")
    endif()
    math(EXPR entry "${entry} + 8")
  endforeach()
endif()

# TLS data: nothing but the empty start and end markers, and no zero-filled part.
if(NOT zero_fill EQUAL 0)
  string(APPEND problems "  ${zero_fill} bytes of zero-filled TLS data\n")
endif()
math(EXPR data_size "${data_end} - ${data_start}")
if(data_size LESS 0 OR data_size GREATER 64)
  string(APPEND problems "  ${data_size} bytes of TLS data\n")
elseif(data_size GREATER 0)
  offset_of(data ${data_start})
  file(READ "${DLL}" bytes OFFSET ${data} LIMIT ${data_size} HEX)
  if(NOT bytes MATCHES "^0*$")
    string(APPEND problems "  TLS data with initial values\n")
  endif()
  math(EXPR last_byte "${data_size} - 1")
  foreach(i RANGE 0 ${last_byte})
    math(EXPR va "${data_start} + ${i}")
    names_at(names ${va})
    list(REMOVE_ITEM names _tls_start ___tls_start__)
    if(names)
      string(REPLACE ";" ", " names "${names}")
      string(APPEND problems "  thread-local data: ${names}\n")
    endif()
  endforeach()
endif()

# Dynamic TLS initialisers, which __dyn_tls_init would run from the directory.
# Without the runtime's two markers the list cannot be measured: that is said, not
# taken for an empty list.
address_of(xd_a __xd_a)
address_of(xd_z __xd_z)
if(xd_a AND xd_z)
  math(EXPR initialisers "(${xd_z} - ${xd_a}) / 8 - 1")
  if(initialisers GREATER 0)
    string(APPEND problems "  ${initialisers} dynamic TLS initialiser(s)\n")
  endif()
else()
  string(APPEND problems "  no __xd_a and __xd_z markers in the symbol table, so its dynamic "
                         "TLS initialisers cannot be counted\n")
endif()

if(problems)
  message(FATAL_ERROR
    "StripTlsDirectory: ${dll_name} has thread-local state that clearing its TLS directory "
    "would silently break, or that cannot be checked:\n${problems}"
    "The library must stay free of TLS callbacks and native thread-local data, so that its "
    "module entry can switch off thread notifications.")
endif()

if(CHECK_ONLY)
  return()
endif()
find_program(DD dd REQUIRED)
execute_process(
  COMMAND ${DD} if=/dev/zero "of=${DLL}" bs=1 seek=${tls_entry} count=8 conv=notrunc
  RESULT_VARIABLE rc ERROR_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "StripTlsDirectory: cannot write ${DLL}")
endif()
