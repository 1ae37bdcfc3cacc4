# A DLL without a TLS directory: Windows lets a module switch off its thread
# notifications (DisableThreadLibraryCalls, as the library's entry does) only then.
# Reads the data directories with objdump -p (MinGW's or LLVM's, the same table).
#
#   cmake -DLIBRARY=<dll> -DOBJDUMP=<objdump> -P CheckNoTlsDirectory.cmake
execute_process(COMMAND ${OBJDUMP} -p ${LIBRARY} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p failed on ${LIBRARY}")
endif()
if(NOT dump MATCHES "Entry 9 ([0-9a-fA-F]+) ([0-9a-fA-F]+) Thread Storage Directory")
  message(FATAL_ERROR "${OBJDUMP} -p shows no TLS entry among the data directories of ${LIBRARY}")
endif()
set(address ${CMAKE_MATCH_1})
set(size ${CMAKE_MATCH_2})
if(NOT address MATCHES "^0+$" OR NOT size MATCHES "^0+$")
  message(FATAL_ERROR "${LIBRARY} has a TLS directory (at 0x${address}, 0x${size} "
          "bytes): DisableThreadLibraryCalls fails for it. Something in it uses thread-local "
          "storage: a thread_local, or (under Visual C++) a function-local static that needs a "
          "guard.")
endif()
message(STATUS "${LIBRARY} has no TLS directory")
