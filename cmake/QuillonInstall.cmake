# What `cmake --install` puts where. Control modules install themselves (quillon_module); this file
# covers the programs, the two shared libraries, the C++ development files and the desktop files.
include(CMakePackageConfigHelpers)

set_target_properties(qplatform zb32r60 PROPERTIES
  VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
# Libraries beside each other in lib find one another there.
set_target_properties(qplatform zb32r60 PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(suiteframe PROPERTIES EXPORT_NAME frame)
set_target_properties(qplatform PROPERTIES EXPORT_NAME platform)
set_target_properties(zb32r60 PROPERTIES EXPORT_NAME runtime)

set(QUILLON_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/quillon)
set(QUILLON_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Quillon)

install(TARGETS formhost tramlex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The editor reads its language list, and opens its help guide, from its own folder.
install(FILES ${PROJECT_SOURCE_DIR}/editor/winnls.dat ${PROJECT_SOURCE_DIR}/editor/TRAMLEX.html DESTINATION ${CMAKE_INSTALL_BINDIR})

install(TARGETS qplatform zb32r60 suiteframe EXPORT QuillonTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_COMPONENT dev
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
  INCLUDES DESTINATION ${QUILLON_INSTALL_INCLUDEDIR})
# Headers keep their folders, so "#include "platform/gfx/dc.h"" reads the same inside and outside the tree.
foreach(dir platform runtime frame)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${dir}/ DESTINATION ${QUILLON_INSTALL_INCLUDEDIR}/${dir}
    COMPONENT dev FILES_MATCHING PATTERN "*.h")
endforeach()
install(EXPORT QuillonTargets NAMESPACE Quillon:: DESTINATION ${QUILLON_INSTALL_CMAKEDIR} COMPONENT dev)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/QuillonConfig.cmake.in
  ${CMAKE_BINARY_DIR}/QuillonConfig.cmake INSTALL_DESTINATION ${QUILLON_INSTALL_CMAKEDIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/QuillonConfigVersion.cmake COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/QuillonConfig.cmake ${CMAKE_BINARY_DIR}/QuillonConfigVersion.cmake
  DESTINATION ${QUILLON_INSTALL_CMAKEDIR} COMPONENT dev)
# pkg-config paths are relative to the .pc file, so the prefix may move after install.
file(RELATIVE_PATH QUILLON_PC_TO_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
configure_file(${PROJECT_SOURCE_DIR}/packaging/quillon-platform.pc.in ${CMAKE_BINARY_DIR}/quillon-platform.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/quillon-platform.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)

# Desktop integration. The service file names the installed program, so the bus can start the editor
# for a user who never ran --register; install(CODE) writes it with the prefix actually installed to.
install(CODE "
  set(prefix \"\${CMAKE_INSTALL_PREFIX}\")
  if(DEFINED ENV{DESTDIR})
    set(root \"\$ENV{DESTDIR}\")
  endif()
  set(service \"\${root}\${prefix}/${CMAKE_INSTALL_DATADIR}/dbus-1/services/org.quillon.Tramlex.service\")
  message(STATUS \"Installing: \${service}\")
  file(WRITE \"\${service}\"
    \"[D-BUS Service]\\nName=org.quillon.Tramlex\\nExec=\${prefix}/${CMAKE_INSTALL_BINDIR}/tramlex --automation\\n\")
")
install(FILES ${PROJECT_SOURCE_DIR}/packaging/org.quillon.Tramlex.desktop ${PROJECT_SOURCE_DIR}/packaging/org.quillon.FormHost.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/quillon-form.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/org.quillon.Tramlex.svg ${PROJECT_SOURCE_DIR}/packaging/icons/org.quillon.FormHost.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/application-x-quillon-form.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/formhost.1 ${PROJECT_SOURCE_DIR}/packaging/tramlex.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The gallery, to run from an installed tree: formhost share/quillon/gallery/gallery.frm
# Everything the form reads at run time comes along; its build files and sources stay behind.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/gallery/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quillon/gallery
  PATTERN "label" EXCLUDE PATTERN "CMakeLists.txt" EXCLUDE PATTERN "README.md" EXCLUDE PATTERN "*.py" EXCLUDE)
