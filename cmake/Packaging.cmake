# Installation and the CMake package. find_package(QORVriTools) gives
#   QORVriTools::QORVriTools       the library, with its public headers;
#   QORVriTools::qorhost_interface the host's interface headers it is built on;
#   QORVriTools::qorhost           the stand-in host that implements them;
# as the component HostControl (find_package(QORVriTools COMPONENTS HostControl)),
#   QORVriTools::qorhost_control   the stand-in's control surface, for tests and tools:
#                                  its interface passes std::function and std::string
#                                  across a DLL boundary and is nothing a real host offers;
# and, as the component Diagnostics (find_package(QORVriTools COMPONENTS Diagnostics)),
#   QORVriTools::Diagnostics       the text-file diagnostics library, with its header.
# Built against the real host (QORVRI_HOST_INCLUDE_DIR), only the library and the
# diagnostics are installed: qorhost then stands for the host's own libraries.
# qorvri goes into bin/ (see tools/qorvri). Only headers whose definitions are
# installed are installed: the library's internal helpers are not.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(QORVRI_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/QORVriTools)
set(QORVRI_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/QORVriTools)
set_target_properties(QORVriToolsDiagnostics PROPERTIES EXPORT_NAME Diagnostics)
# Each target's headers are its HEADERS file set, listed where the target is made.
install(TARGETS QORVriTools
  EXPORT QORVriToolsTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  FILE_SET HEADERS DESTINATION ${QORVRI_INSTALL_INCLUDEDIR})
if(QORVRI_HOST_INCLUDE_DIR)
  # Built against the real host: qorhost and qorhost_interface stand for its headers and
  # libraries, which stay where they are.
  install(TARGETS qorhost qorhost_interface EXPORT QORVriToolsTargets)
else()
  install(TARGETS qorhost
    EXPORT QORVriToolsTargets
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(TARGETS qorhost_interface EXPORT QORVriToolsTargets
    FILE_SET HEADERS DESTINATION ${QORVRI_INSTALL_INCLUDEDIR}/host)
  # The stand-in's control surface is a component of its own, its header in standin/,
  # so that nobody takes it for part of the host's interface.
  install(TARGETS qorhost_control EXPORT QORVriToolsHostControlTargets
    FILE_SET HEADERS DESTINATION ${QORVRI_INSTALL_INCLUDEDIR}/standin COMPONENT HostControl)
  install(EXPORT QORVriToolsHostControlTargets NAMESPACE QORVriTools::
          DESTINATION ${QORVRI_INSTALL_CMAKEDIR} COMPONENT HostControl)
  export(EXPORT QORVriToolsHostControlTargets NAMESPACE QORVriTools::
         FILE ${PROJECT_BINARY_DIR}/QORVriToolsHostControlTargets.cmake)
endif()
# The diagnostics library is its own install component, its header in a folder of its
# own, so that a host module that includes the library's headers never sees it.
install(TARGETS QORVriToolsDiagnostics
  EXPORT QORVriToolsDiagnosticsTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Diagnostics
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Diagnostics
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Diagnostics
  FILE_SET HEADERS DESTINATION ${QORVRI_INSTALL_INCLUDEDIR}/diagnostics COMPONENT Diagnostics)
if(QORVRI_MINGW_RUNTIME_DLLS)
  install(FILES ${QORVRI_MINGW_RUNTIME_DLLS} DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(EXPORT QORVriToolsTargets NAMESPACE QORVriTools::
        DESTINATION ${QORVRI_INSTALL_CMAKEDIR})
install(EXPORT QORVriToolsDiagnosticsTargets NAMESPACE QORVriTools::
        DESTINATION ${QORVRI_INSTALL_CMAKEDIR} COMPONENT Diagnostics)
# The same targets from the build tree, so that a project can use a build of this one
# without installing it (QORVriTools_DIR=<this build folder>).
export(EXPORT QORVriToolsTargets NAMESPACE QORVriTools::
       FILE ${PROJECT_BINARY_DIR}/QORVriToolsTargets.cmake)
export(EXPORT QORVriToolsDiagnosticsTargets NAMESPACE QORVriTools::
       FILE ${PROJECT_BINARY_DIR}/QORVriToolsDiagnosticsTargets.cmake)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/QORVriToolsConfig.cmake.in
  ${PROJECT_BINARY_DIR}/QORVriToolsConfig.cmake
  INSTALL_DESTINATION ${QORVRI_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QORVriToolsConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/QORVriToolsConfig.cmake
              ${PROJECT_BINARY_DIR}/QORVriToolsConfigVersion.cmake
        DESTINATION ${QORVRI_INSTALL_CMAKEDIR})
