# The two ends of the unusual-settings pass (ctest --preset unusual): the suite run with
# every variable the stand-in and the library read set to an unusual value, so that a
# test that leans on the caller's settings shows. Its temporary folders go to a folder
# of its own, which must be empty after.
#
#   cmake -DMODE=setup -P UnusualSettings.cmake   makes QORVRI_UNUSUAL_DIR afresh
#   cmake -DMODE=check -P UnusualSettings.cmake   fails when the suite left anything in
#                                                 its tmp folder
#
# Outside that pass (QORVRI_UNUSUAL_DIR unset) each says it was skipped.
set(dir "$ENV{QORVRI_UNUSUAL_DIR}")
if(dir STREQUAL "")
  message("skipped: QORVRI_UNUSUAL_DIR is unset; run the pass with ctest --preset unusual")
  return()
endif()
if(MODE STREQUAL "setup")
  file(REMOVE_RECURSE "${dir}")
  file(MAKE_DIRECTORY "${dir}/tmp")
  file(WRITE "${dir}/correspondence.txt" "ODD\tNAME\n")
elseif(MODE STREQUAL "check")
  file(GLOB left LIST_DIRECTORIES true "${dir}/tmp/*" "${dir}/tmp/.*")
  if(left)
    list(JOIN left "\n  " listed)
    message(FATAL_ERROR "the suite left these in its temporary folder:\n  ${listed}")
  endif()
  message("nothing left in ${dir}/tmp")
else()
  message(FATAL_ERROR "MODE is setup or check, not '${MODE}'")
endif()
