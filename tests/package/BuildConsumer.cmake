# Installs the build into PREFIX (afresh), configures and builds the consumer project
# against it with find_package(QORVriTools), and runs the consumer.
function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}")
  endif()
  message(STATUS "${what}: ok")
endfunction()

file(REMOVE_RECURSE ${PREFIX} ${CONSUMER_BUILD})
run("install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX})

foreach(file include/QORVriTools/QORMisc.h include/QORVriTools/QORVriToolsExport.h
             include/QORVriTools/host/QORUnicodeString.h
             include/QORVriTools/standin/QORHostControl.h
             lib/cmake/QORVriTools/QORVriToolsConfig.cmake)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

# Only the installed package may be found: no path into the source or build tree.
run("configure consumer" ${CMAKE_COMMAND} -S ${CONSUMER_SOURCE} -B ${CONSUMER_BUILD}
    -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_PREFIX_PATH=${PREFIX}
    # Linked as the package was (a sanitized package needs its sanitizer runtimes).
    "-DCMAKE_EXE_LINKER_FLAGS=${EXE_LINKER_FLAGS}"
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
run("build consumer" ${CMAKE_COMMAND} --build ${CONSUMER_BUILD})
run("run consumer" ${CONSUMER_BUILD}/consumer)
