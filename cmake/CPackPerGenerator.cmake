# Read by cpack once per generator: the .deb carries the installed layout, the
# .tar.gz the portable folder.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_COMPONENTS_ALL system)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  # lintian's overrides belong to the .deb alone, not to a plain install.
  set(CPACK_INSTALLED_DIRECTORIES "${CPACK_KWOLTE_SOURCE_DIR}/packaging/lintian;${CPACK_PACKAGING_INSTALL_PREFIX}/share/lintian/overrides")
elseif(CPACK_GENERATOR STREQUAL "TGZ")
  set(CPACK_COMPONENTS_ALL portable)
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_PACKAGE_FILE_NAME kwolte-${CPACK_PACKAGE_VERSION}-portable)  # also the folder inside
endif()
