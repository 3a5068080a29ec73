# Install rules and packages.
#
#   cmake --install build [--prefix P]   the program as a desktop installs it:
#       P/bin/kwolte, P/lib[/<arch>]/kwolte/<audio and parents' window modules>, P/share/kwolte/{Beeld,Geluid,Data/Help.txt},
#       the desktop entry, the AppStream metainfo, the icon in the hicolor theme,
#       the man page and share/doc/kwolte (copyright, changelog, the agreement).
#   cpack -G DEB  (in build/)   kwolte_<version>_<arch>.deb with that layout under /usr, and lintian's overrides (packaging/lintian)
#   cpack -G TGZ  (in build/)   the portable folder: kwolte beside Beeld, Geluid, Data
#                               and the module, as build/kwolte/ holds them
# The portable layout is a component of its own that a plain install leaves out.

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
install(TARGETS kwolte RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT system)
install(TARGETS kwolte_audio kwolte_parents LIBRARY DESTINATION ${KWOLTE_INSTALL_MODULEDIR} COMPONENT system)
install(TARGETS kwolte_private LIBRARY DESTINATION ${KWOLTE_INSTALL_MODULEDIR} COMPONENT system)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/Beeld ${PROJECT_SOURCE_DIR}/data/Geluid
        DESTINATION ${KWOLTE_INSTALL_DATADIR} COMPONENT system)
install(FILES ${PROJECT_SOURCE_DIR}/data/Data/Help.txt
        DESTINATION ${KWOLTE_INSTALL_DATADIR}/Data COMPONENT system)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${KWOLTE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT system)
install(FILES ${KWOLTE_PACKAGING_DIR}/${KWOLTE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT system)
foreach(size 16 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/icon/kwolte-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME kwolte.png COMPONENT system)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/assets/gebruiksovereenkomst.txt
              ${KWOLTE_PACKAGING_DIR}/copyright ${KWOLTE_PACKAGING_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kwolte COMPONENT system)
install(FILES ${KWOLTE_PACKAGING_DIR}/kwolte.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT system)

# --- The portable folder (only for the .tar.gz) ---------------------------------
install(TARGETS kwolte RUNTIME DESTINATION . COMPONENT portable EXCLUDE_FROM_ALL)
install(TARGETS kwolte_audio kwolte_parents LIBRARY DESTINATION . COMPONENT portable EXCLUDE_FROM_ALL)
install(TARGETS kwolte_private LIBRARY DESTINATION . COMPONENT portable EXCLUDE_FROM_ALL)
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
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "counting game for children of 4 to 7 (in Dutch)")
# Lines of at most 80 characters with the space dpkg puts before each.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Kwolte is a counting game in Dutch for children of four to seven: the child\n"
    "counts how often one digit or letter occurs in a grid of yellow cells and\n"
    "types the count. Points, an optional time limit, kind sounds, a voice that\n"
    "reads the question aloud, background tunes, an animated snowman and a top\n"
    "ten go around it.")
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

# Each generator packs its own layout.
set(CPACK_KWOLTE_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/CPackPerGenerator.cmake)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_ARCHIVE_PORTABLE_FILE_NAME kwolte-${PROJECT_VERSION}-portable)
include(CPack)
