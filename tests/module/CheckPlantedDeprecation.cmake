# Builds planted/, whose one file calls strerror, with the build's compiler and warnings
# as errors, and expects it refused for that reason: a Visual C++ build must reject the C
# runtime functions its runtime deprecates, as cl.exe does (C4996).
#
#   cmake -DSOURCE=<planted/> -DWORK=<dir> -DGENERATOR=<gen> [-DTOOLCHAIN_FILE=<file>]
#         [-DSETTINGS=<-D...;...>] -P CheckPlantedDeprecation.cmake
file(REMOVE_RECURSE ${WORK})
set(args -S ${SOURCE} -B ${WORK} -G ${GENERATOR} ${SETTINGS})
if(TOOLCHAIN_FILE)
  list(APPEND args -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the planted project could not be configured (${rc}):\n${out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK} RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(REMOVE_RECURSE ${WORK})
if(rc EQUAL 0)
  message(FATAL_ERROR "a call of strerror built without an error:\n${out}")
endif()
if(NOT out MATCHES "strerror' is deprecated|C4996")
  message(FATAL_ERROR "the planted build failed, but not for the deprecated strerror:\n${out}")
endif()
message(STATUS "a call of strerror fails the build: it is deprecated")
