# Install rules and packages.
#
#   cmake --install build [--prefix P]   the program as a desktop installs it:
#       P/bin/kwolte, P/lib[/<arch>]/kwolte/<audio and parents' window modules>, P/share/kwolte/{Beeld,Geluid,Data/Help.txt},
#       the desktop entry, the AppStream metainfo, the icon in the hicolor theme,
#       the man page and share/doc/kwolte (copyright, changelog, the agreement).
#   cpack -G DEB  (in build/)   two packages with that layout under /usr, as Debian splits a game:
#                               kwolte_<version>_<arch>.deb   the program, its modules, the menu entry,
#                                                             the metainfo and the man page (component system)
#                               kwolte-data_<version>_all.deb the pictures, the tunes and their renderings,
#                                                             the help text and the icons (component data)
#                               each with its copyright, changelog and lintian's overrides (packaging/lintian)
#   cpack -G TGZ  (in build/)   the portable folder: kwolte beside Beeld, Geluid, Data
#                               and the module, as build/kwolte/ holds them
# The portable layout is a component of its own that a plain install leaves out.
# The .debs' file times are SOURCE_DATE_EPOCH (the last commit's time unless the
# environment gives one; see CPackPerGenerator.cmake), so one commit always
# packs to the same bytes.

set(KWOLTE_APP_ID be.zelmot.kwolte)
# Installing and packing need the program and its modules, not every test and
# benchmark: build those two (scripts/setup.sh builds everything anyway).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# --- What Debian and the software centres read -----------------------------------
# The metainfo, the man page and the copyright file carry the maker's addresses.
# The changelog and the man page go compressed with gzip -9n, as Debian wants
# them: no name or time inside, so every build gives the same bytes.
configure_file(${PROJECT_SOURCE_DIR}/packaging/${KWOLTE_APP_ID}.metainfo.xml.in
               ${KWOLTE_PACKAGING_DIR}/${KWOLTE_APP_ID}.metainfo.xml @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/kwolte.6.in ${KWOLTE_PACKAGING_DIR}/kwolte.6 @ONLY)
# The usage agreement is the licence: in the copyright file each of its lines
# is indented by one space and an empty line is written " .".
set(agreement_file ${PROJECT_SOURCE_DIR}/assets/gebruiksovereenkomst.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${agreement_file})
file(READ ${agreement_file} KWOLTE_AGREEMENT_TEXT)
string(STRIP "${KWOLTE_AGREEMENT_TEXT}" KWOLTE_AGREEMENT_TEXT)
string(REPLACE "\n" "\n " KWOLTE_AGREEMENT_TEXT " ${KWOLTE_AGREEMENT_TEXT}")
string(REGEX REPLACE "\n \n" "\n .\n" KWOLTE_AGREEMENT_TEXT "${KWOLTE_AGREEMENT_TEXT}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${KWOLTE_PACKAGING_DIR}/copyright @ONLY)
find_program(GZIP_PROGRAM gzip REQUIRED)
add_custom_command(OUTPUT ${KWOLTE_PACKAGING_DIR}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/changelog ${KWOLTE_PACKAGING_DIR}/changelog
  COMMAND ${GZIP_PROGRAM} -9nf ${KWOLTE_PACKAGING_DIR}/changelog
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog VERBATIM)
add_custom_command(OUTPUT ${KWOLTE_PACKAGING_DIR}/kwolte.6.gz
  COMMAND ${GZIP_PROGRAM} -9nkf ${KWOLTE_PACKAGING_DIR}/kwolte.6
  DEPENDS ${KWOLTE_PACKAGING_DIR}/kwolte.6 VERBATIM)
add_custom_target(kwolte_package_docs
  DEPENDS ${KWOLTE_PACKAGING_DIR}/changelog.gz ${KWOLTE_PACKAGING_DIR}/kwolte.6.gz)
# Whoever builds the program to install it gets these too.
add_dependencies(kwolte kwolte_package_docs)

# --- The installed layout -------------------------------------------------------
# The program and whatever it loads beside it are component system (package
# kwolte); what is the same on every architecture is component data (package
# kwolte-data). A plain install takes both.
install(TARGETS kwolte RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT system)
install(TARGETS kwolte_audio kwolte_parents LIBRARY DESTINATION ${KWOLTE_INSTALL_MODULEDIR} COMPONENT system)
install(TARGETS kwolte_private kwolte_history_library LIBRARY DESTINATION ${KWOLTE_INSTALL_MODULEDIR} COMPONENT system)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${KWOLTE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT system)
install(FILES ${KWOLTE_PACKAGING_DIR}/${KWOLTE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT system)
install(FILES ${KWOLTE_PACKAGING_DIR}/kwolte.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT system)
install(FILES ${PROJECT_SOURCE_DIR}/assets/gebruiksovereenkomst.txt
              ${KWOLTE_PACKAGING_DIR}/copyright ${KWOLTE_PACKAGING_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kwolte COMPONENT system)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/Beeld ${PROJECT_SOURCE_DIR}/data/Geluid
        DESTINATION ${KWOLTE_INSTALL_DATADIR} COMPONENT data)
install(FILES ${PROJECT_SOURCE_DIR}/data/Data/Help.txt
        DESTINATION ${KWOLTE_INSTALL_DATADIR}/Data COMPONENT data)
# What a school's administrator loads into the class server.
install(FILES ${PROJECT_SOURCE_DIR}/server/kwolte-klas.sql
        DESTINATION ${KWOLTE_INSTALL_DATADIR}/klas COMPONENT data)
foreach(size 16 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/icon/kwolte-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME kwolte.png COMPONENT data)
endforeach()
# Every Debian package carries its own copyright and changelog.
install(FILES ${KWOLTE_PACKAGING_DIR}/copyright ${KWOLTE_PACKAGING_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kwolte-data COMPONENT data)

# lintian's overrides belong to the .debs alone, not to a plain install; a
# package with nothing to override has no folder there.
foreach(component system data)
  if(EXISTS ${PROJECT_SOURCE_DIR}/packaging/lintian/${component})
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/packaging/lintian/${component}/
            DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
            COMPONENT deb_${component} EXCLUDE_FROM_ALL)
  endif()
endforeach()


# --- The portable folder (only for the .tar.gz) ---------------------------------
install(TARGETS kwolte RUNTIME DESTINATION . COMPONENT portable EXCLUDE_FROM_ALL)
install(TARGETS kwolte_audio kwolte_parents LIBRARY DESTINATION . COMPONENT portable EXCLUDE_FROM_ALL)
install(TARGETS kwolte_private kwolte_history_library LIBRARY DESTINATION . COMPONENT portable EXCLUDE_FROM_ALL)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/Beeld ${PROJECT_SOURCE_DIR}/data/Geluid
        DESTINATION . COMPONENT portable EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/data/Data/Help.txt DESTINATION Data COMPONENT portable EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/assets/gebruiksovereenkomst.txt
        DESTINATION . COMPONENT portable EXCLUDE_FROM_ALL)

# --- Packages ---------------------------------------------------------------------
set(CPACK_PACKAGE_NAME kwolte)
set(CPACK_PACKAGE_VENDOR ZELMOT)
set(CPACK_PACKAGE_CONTACT "ZELMOT <${KWOLTE_MAKER_EMAIL}>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "counting game in Dutch for children of four to seven")
# Written for a parent choosing a game; the files the game keeps are in the
# man page. Lines of at most 80 characters with the space dpkg puts before each.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Kwolte shows a grid of yellow cells with digits or letters and asks how\n"
    "often one of them is there. A friendly voice reads the question aloud, so a\n"
    "child who cannot read yet can play. The child counts, tapping each cell on a\n"
    "touch screen to put a dot on it, and answers on the keyboard or on the big\n"
    "number pad on the screen. A right answer earns points and a cheerful sound;\n"
    "after a wrong one the cells that counted are framed, so the child sees where\n"
    "they were. An animated snowman, winter pictures and eight tunes keep it\n"
    "bright; a time limit is there for those who want one.\n"
    ".\n"
    "Everything the child sees and hears is in Dutch. The game has no\n"
    "advertisements, needs no network and sends nothing anywhere; only at\n"
    "school, where a teacher sets it up, can the exercises also go to the\n"
    "school's own class server.\n"
    ".\n"
    "Parents have a window of their own, 'Voor de ouders' in the menu: how each\n"
    "child is getting on over time, and how the game starts (time limit, grid,\n"
    "digits or letters, sounds, music, the voice and the number pad).")
set(CPACK_PACKAGE_HOMEPAGE_URL ${KWOLTE_MAKER_WEBSITE})
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A learning game: Debian's games section is for programs in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries the program and the modules link are found by dpkg-shlibdeps; these
# are what it needs besides: Qt's Dutch button texts, Qt's SQLite driver for the
# play history (a plugin), the fonts standing in for Arial and Courier New, and
# a General MIDI soundfont for the tunes.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-translations-l10n, libqt6sql6-sqlite, fonts-liberation2, timgm6mb-soundfont | fluid-soundfont-gm | sf2-soundfont-gm")
# On a Wayland desktop the game runs through XWayland (Qt's xcb plugin, in
# libqt6gui6); Qt's Wayland plugin only serves where there is no XWayland.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-wayland")
# A school's class server is reached through Qt's PostgreSQL driver, a plugin
# loaded only when a class is set.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "${CPACK_DEBIAN_PACKAGE_SUGGESTS}, libqt6sql6-psql")

# Two packages, as Debian's educational games are split: kwolte for each
# architecture, and its pictures, tunes, help text and icons once for all in
# kwolte-data. kwolte takes exactly its own version of the data (the program
# and its pictures change together); the data needs nothing.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_SYSTEM_PACKAGE_NAME kwolte)
set(CPACK_COMPONENT_SYSTEM_DEPENDS data)
set(CPACK_DEBIAN_DATA_PACKAGE_NAME kwolte-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DATA_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_DATA_PACKAGE_DEPENDS "")
set(CPACK_DEBIAN_DATA_PACKAGE_RECOMMENDS "")
set(CPACK_DEBIAN_DATA_PACKAGE_SUGGESTS "")
# Each package's description with its own synopsis line first.
set(CPACK_DEBIAN_SYSTEM_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}\n${CPACK_PACKAGE_DESCRIPTION}")
string(CONCAT CPACK_DEBIAN_DATA_DESCRIPTION
    "pictures, tunes and help text for the counting game Kwolte\n"
    "This package holds what the game Kwolte shows and plays, the same on every\n"
    "architecture: its winter pictures and the animated snowman, the sounds, the\n"
    "eight tunes with their renderings, the help text and the icons.")
# Each package is a group of its component and of lintian's overrides for it,
# which a plain install leaves out.
foreach(component system data)
  string(TOUPPER ${component} group)
  set(CPACK_COMPONENT_${group}_GROUP ${component})
  set(CPACK_COMPONENT_DEB_${group}_GROUP ${component})
endforeach()

# Each generator packs its own layout.
set(CPACK_KWOLTE_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/CPackPerGenerator.cmake)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_ARCHIVE_PORTABLE_FILE_NAME kwolte-${PROJECT_VERSION}-portable)
include(CPack)

# --- Last: stripping as Debian does --------------------------------------------
# Debian's strip (dh_strip) also drops the compiler's name and version
# (.comment), which says nothing at run time; so does ours when stripping,
# after every rule above has installed the program and the libraries beside it.
install(CODE "set(kwolte_strip \"${CMAKE_STRIP}\")
  set(kwolte_binaries \"${CMAKE_INSTALL_BINDIR}/kwolte\" \"${KWOLTE_INSTALL_MODULEDIR}/*.so*\")"
        COMPONENT system)
install(CODE [[
  if(CMAKE_INSTALL_DO_STRIP AND kwolte_strip)
    list(TRANSFORM kwolte_binaries PREPEND "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/")
    file(GLOB kwolte_binaries LIST_DIRECTORIES false ${kwolte_binaries})
    foreach(binary IN LISTS kwolte_binaries)
      if(NOT IS_SYMLINK "${binary}")
        execute_process(COMMAND "${kwolte_strip}" --remove-section=.comment --remove-section=.note "${binary}"
                        COMMAND_ERROR_IS_FATAL ANY)
      endif()
    endforeach()
  endif()
]] COMPONENT system)
