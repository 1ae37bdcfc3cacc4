# The fresh-process runner starts its own executable, not what a shell makes of argv[0]:
# a copy of a program in a folder whose name holds quotes, an apostrophe and spaces, run
# by hand, runs each of its tests in a child of its own and passes them all.
#
#   cmake -DPROGRAM=<test program> -DTESTS=<how many> -DWORK=<a folder of its own>
#         -P CheckFreshRunner.cmake
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
set(folder "${WORK}/a \"quoted\" folder's name")
file(MAKE_DIRECTORY "${folder}")
get_filename_component(name "${PROGRAM}" NAME)
file(COPY_FILE "${PROGRAM}" "${folder}/${name}")
execute_process(COMMAND "${folder}/${name}" WORKING_DIRECTORY "${WORK}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE "${WORK}")
string(REGEX MATCHALL "\\[  PASSED  \\] [A-Za-z]" passed "${out}")
list(LENGTH passed count)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the runner ended with ${rc}:\n${out}${err}")
elseif(NOT count EQUAL TESTS)
  message(FATAL_ERROR "${count} of ${TESTS} tests shown as passed:\n${out}${err}")
endif()
