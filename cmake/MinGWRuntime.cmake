# Ships the MinGW C++ runtime beside the Windows binaries. The library, the stand-in
# host and the programs hand std::string, containers and heap blocks to each other, so
# they must share one runtime: the runtime DLLs in bin/, not a static copy in each.
set(QORVRI_MINGW_RUNTIME_DLLS)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
    message(FATAL_ERROR "MinGW runtime ${dll} not found by ${CMAKE_CXX_COMPILER}")
  endif()
  get_filename_component(found "${found}" REALPATH)
  list(APPEND QORVRI_MINGW_RUNTIME_DLLS "${found}")
endforeach()

set(copied)
foreach(dll ${QORVRI_MINGW_RUNTIME_DLLS})
  get_filename_component(name "${dll}" NAME)
  add_custom_command(OUTPUT ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${dll} ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name}
    DEPENDS ${dll}
    COMMENT "Copying the MinGW runtime ${name} into bin/")
  list(APPEND copied ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name})
endforeach()
# Every binary of the build depends on this target (see the top CMakeLists.txt).
add_custom_target(qorvri_mingw_runtime ALL DEPENDS ${copied})
