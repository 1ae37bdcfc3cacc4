# The fresh-process runner of a program whose only test skips, run by hand: it must end
# with exit status 0 and show the test as skipped, never as passed.
#
#   cmake -DPROGRAM=<test program> -DTEST=<Suite.Name> -P CheckSkipShown.cmake
cmake_policy(VERSION 3.25)
execute_process(COMMAND ${PROGRAM} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REPLACE "." "\\." pattern "${TEST}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the runner ended with ${rc}:\n${out}${err}")
elseif(NOT out MATCHES "\\[  SKIPPED \\] ${pattern}\n")
  message(FATAL_ERROR "the skip of ${TEST} is not shown:\n${out}")
elseif(out MATCHES "\\[  PASSED  \\] ${pattern}")
  message(FATAL_ERROR "${TEST} is shown as passed:\n${out}")
endif()
