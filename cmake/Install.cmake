# Install rules and packages.
#
#   cmake --install build [--prefix P]   the program as a desktop installs it:
#       P/bin/kwolte, P/lib/kwolte/<audio module>, P/share/kwolte/{Beeld,Geluid,Data/Help.txt},
#       the desktop entry, the AppStream metainfo and the icon in the hicolor theme.
#   cpack -G DEB  (in build/)   kwolte_<version>_<arch>.deb with that layout under /usr
#   cpack -G TGZ  (in build/)   the portable folder: kwolte beside Beeld, Geluid, Data
#                               and the module, as build/kwolte/ holds them
# The portable layout is a component of its own that a plain install leaves out.

set(KWOLTE_APP_ID be.zelmot.kwolte)
# Installing and packing need the program and its module, not every test and
# benchmark: build those two (scripts/setup.sh builds everything anyway).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# --- The installed layout -------------------------------------------------------
install(TARGETS kwolte RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT system)
install(TARGETS kwolte_audio LIBRARY DESTINATION ${KWOLTE_INSTALL_MODULEDIR} COMPONENT system)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/Beeld ${PROJECT_SOURCE_DIR}/data/Geluid
        DESTINATION ${KWOLTE_INSTALL_DATADIR} COMPONENT system)
install(FILES ${PROJECT_SOURCE_DIR}/data/Data/Help.txt
        DESTINATION ${KWOLTE_INSTALL_DATADIR}/Data COMPONENT system)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${KWOLTE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT system)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${KWOLTE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT system)
foreach(size 16 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/icon/kwolte-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME kwolte.png COMPONENT system)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/assets/gebruiksovereenkomst.txt
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kwolte COMPONENT system)

# --- The portable folder (only for the .tar.gz) ---------------------------------
install(TARGETS kwolte RUNTIME DESTINATION . COMPONENT portable EXCLUDE_FROM_ALL)
install(TARGETS kwolte_audio LIBRARY DESTINATION . COMPONENT portable EXCLUDE_FROM_ALL)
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
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Kwolte is a Dutch counting game for young children: count how often one digit or\n"
    "letter occurs in a grid of yellow cells, with points, a time limit, kind sounds,\n"
    "background tunes, an animated snowman and a top ten.")
set(CPACK_PACKAGE_HOMEPAGE_URL ${KWOLTE_MAKER_WEBSITE})
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries the program and the module link are found by dpkg-shlibdeps; these
# are what it needs besides: Qt's Dutch button texts, the fonts standing in for
# Arial and Courier New, and a General MIDI soundfont for the tunes.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-translations-l10n, fonts-liberation2, timgm6mb-soundfont | fluid-soundfont-gm | sf2-soundfont-gm")

# Each generator packs its own layout.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/CPackPerGenerator.cmake)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_ARCHIVE_PORTABLE_FILE_NAME kwolte-${PROJECT_VERSION}-portable)
include(CPack)
