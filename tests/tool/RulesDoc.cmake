# docs/rules.md is what `qorvri rules --format markdown` prints: with MODE=write it is
# written anew (the rules-doc target), otherwise the two are compared.
execute_process(COMMAND ${TOOL} rules --format markdown OUTPUT_VARIABLE generated
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "qorvri rules --format markdown exited ${rc}")
endif()
if(MODE STREQUAL "write")
  file(WRITE ${DOC} "${generated}")
  return()
endif()
file(READ ${DOC} written)
if(NOT written STREQUAL generated)
  file(WRITE ${OUT} "${generated}")
  message(FATAL_ERROR "${DOC} is not what qorvri rules --format markdown prints (that is in "
    "${OUT}); cmake --build --preset default --target rules-doc writes it anew")
endif()
