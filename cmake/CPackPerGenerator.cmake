# Read by cpack once per generator: the .debs carry the installed layout, the
# .tar.gz the portable folder.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_COMPONENTS_ALL system deb_system data deb_data)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  # Each package's description begins with its own synopsis; CPackDeb would
  # put the project's summary in front of both unless it is left unset.
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CPACK_DEFAULT_PACKAGE_DESCRIPTION_SUMMARY}")
  # The same commit packs to the same bytes: every time in the .debs (the
  # files', the archives' members') is the last commit's, unless the
  # environment names one (a distribution's build does). cpack reads it from
  # its own environment when it writes the archives, after this file.
  if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND git -C "${CPACK_KWOLTE_SOURCE_DIR}" log -1 --format=%ct
                    OUTPUT_VARIABLE kwolte_commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE kwolte_git_status ERROR_QUIET)
    if(NOT kwolte_git_status EQUAL 0 OR NOT kwolte_commit_time MATCHES "^[0-9]+$")
      # A tree without its history: the date of the changelog's last entry.
      file(STRINGS "${CPACK_KWOLTE_SOURCE_DIR}/packaging/changelog" kwolte_trailer
           REGEX "^ -- .*  " LIMIT_COUNT 1)
      string(REGEX REPLACE "^ -- .*  " "" kwolte_trailer "${kwolte_trailer}")
      execute_process(COMMAND date -d "${kwolte_trailer}" +%s
                      OUTPUT_VARIABLE kwolte_commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                      COMMAND_ERROR_IS_FATAL ANY)
    endif()
    set(ENV{SOURCE_DATE_EPOCH} "${kwolte_commit_time}")
  endif()
elseif(CPACK_GENERATOR STREQUAL "TGZ")
  set(CPACK_COMPONENTS_ALL portable)
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_PACKAGE_FILE_NAME kwolte-${CPACK_PACKAGE_VERSION}-portable)  # also the folder inside
endif()
