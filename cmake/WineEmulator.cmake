# Runs the Windows executables of a cross build through Wine: a wrapper script in the
# build folder gives every run the build's own throw-away prefix, quiet Wine logging,
# and creates the prefix once, under a lock, whichever run comes first.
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
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${PROJECT_BINARY_DIR}/wine-run @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_BINARY_DIR}/wine-run)
