# Runs the Windows executables of a cross build through Wine: a wrapper script in the
# build folder (wine-run for CTest, wine for people) gives every run the build's own
# throw-away prefix, quiet Wine logging, and creates the prefix once, under a lock,
# whichever run comes first.
if(CMAKE_CROSSCOMPILING_EMULATOR)
  return()
endif()

find_program(QORVRI_WINE NAMES wine64 wine HINTS /usr/lib/wine /usr/lib64/wine
             DOC "Wine loader for 64-bit Windows programs")
if(NOT QORVRI_WINE)
  message(WARNING "Wine not found: the Windows tests cannot run on this machine")
  return()
endif()
find_program(QORVRI_FLOCK NAMES flock)
find_program(QORVRI_WINESERVER NAMES wineserver64 wineserver HINTS /usr/lib/wine /usr/lib64/wine
             DOC "Wine server, waited for once the build's prefix is made")
set(QORVRI_WINESERVER_RUN "")
if(QORVRI_WINESERVER)
  set(QORVRI_WINESERVER_RUN ${QORVRI_WINESERVER})
endif()

set(QORVRI_WINEPREFIX ${PROJECT_BINARY_DIR}/wineprefix)
# wine-run, CTest's, tries a failed run again; wine, for people, runs a program once and
# passes its exit status through. Both use the build's prefix.
foreach(runner wine-run:3 wine:1)
  string(REPLACE ":" ";" runner ${runner})
  list(GET runner 0 name)
  list(GET runner 1 QORVRI_WINE_TRIES)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${PROJECT_BINARY_DIR}/${name} @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                  GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_BINARY_DIR}/wine-run)
