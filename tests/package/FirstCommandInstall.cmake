# The README's first command alone, then the install, as a newcomer runs them: the
# sources configured into a fresh folder as the default preset does, only the target
# demo built (which runs the demo), then BuildConsumer.cmake: the install into an empty
# prefix, the consumer built and run against it, the installed tool and demo run. The
# API reference is not built by that command, so the install holds the line that says
# how to build it.
#
#   cmake -DSOURCE_DIR=<sources> -DWORK_ROOT=<dir> -DGENERATOR=<generator>
#         -DCXX_COMPILER=<compiler> -DCONSUMER_SOURCE=<dir> -DAPI_NOTE=<its place>
#         -P FirstCommandInstall.cmake
#
# It works in a folder of its own made under WORK_ROOT (removed when it passed), so that
# two runs of the suite at once share none.
cmake_policy(VERSION 3.25)
if(NOT WORK_ROOT)
  message(FATAL_ERROR "no WORK_ROOT given")
endif()
execute_process(COMMAND mktemp -d ${WORK_ROOT}/first-command-XXXXXX RESULT_VARIABLE rc
                OUTPUT_VARIABLE WORK ERROR_VARIABLE error OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc EQUAL 0 OR NOT IS_DIRECTORY "${WORK}")
  message(FATAL_ERROR "no folder of its own under ${WORK_ROOT}: ${error}")
endif()
set(BUILD_DIR ${WORK}/build)
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BUILD_DIR} -G ${GENERATOR}
          -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_BUILD_TYPE=RelWithDebInfo
          -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "configure as the default preset does failed (${rc}):\n${out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target demo
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the first command (the target demo) failed (${rc}):\n${out}")
endif()
file(GLOB test_programs ${BUILD_DIR}/bin/*_tests*)
if(test_programs OR EXISTS ${BUILD_DIR}/docs/api/index.html)
  message(FATAL_ERROR "the target demo built more than the first command builds")
endif()
message(STATUS "the first command alone: ok")

set(PREFIX ${WORK}/prefix)
set(CONSUMER_BUILD ${WORK}/consumer)
include(${CMAKE_CURRENT_LIST_DIR}/BuildConsumer.cmake)
file(REMOVE_RECURSE ${WORK})
