# Builds the library against a host named by QORVRI_HOST_INCLUDE_DIR and
# QORVRI_HOST_LIBRARIES, as for a real host: here host/ and the stand-in's library
# already built, a host whose classes have exactly those layouts. The library must
# build and link against them alone, with no stand-in, control surface, tool or test of
# its own, and install without the stand-in's headers.
#
#   cmake -DSOURCE=<sources> -DWORK=<dir> -DGENERATOR=<gen> -DCXX_COMPILER=<c++>
#         -DHOST_INCLUDE=<folder> -DHOST_LIBRARY=<library> -P BuildAgainstHost.cmake
cmake_policy(VERSION 3.25)
function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
run("configure against the named host" ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK}/build
    -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_BUILD_TYPE=Release
    -DQORVRI_HOST_INCLUDE_DIR=${HOST_INCLUDE} -DQORVRI_HOST_LIBRARIES=${HOST_LIBRARY})
run("list the targets" ${CMAKE_COMMAND} --build ${WORK}/build --target help)
foreach(target qorhost_control qorvri tool_tests module_tests standin_tests)
  if(out MATCHES "(^|\n)${target}:")
    message(FATAL_ERROR "the build against the named host has the target ${target}")
  endif()
endforeach()
run("build against the named host" ${CMAKE_COMMAND} --build ${WORK}/build)
run("install" ${CMAKE_COMMAND} --install ${WORK}/build --prefix ${WORK}/prefix)
file(GLOB_RECURSE installed RELATIVE ${WORK}/prefix ${WORK}/prefix/*)
foreach(file ${installed})
  if(file MATCHES "include/QORVriTools/(host|standin)/|qorhost|QORHostControl")
    message(FATAL_ERROR "the install against the named host holds ${file}")
  endif()
endforeach()
if(NOT EXISTS ${WORK}/prefix/include/QORVriTools/QORMisc.h)
  message(FATAL_ERROR "the install against the named host has no QORMisc.h")
endif()
# The library takes the host's operations from the named library, as from the host's.
file(GLOB built ${WORK}/build/bin/libQORVriTools.so.*.*.*)
find_program(READELF NAMES readelf REQUIRED)
run("read the library's needs" ${READELF} -d ${built})
get_filename_component(host_name ${HOST_LIBRARY} NAME)
if(NOT out MATCHES "NEEDED[^\n]*libqorhost")
  message(FATAL_ERROR "the library does not need ${host_name}:\n${out}")
endif()
file(REMOVE_RECURSE ${WORK})
message(STATUS "the library builds against the named host alone")
