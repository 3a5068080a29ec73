# Where an installed Kwolte keeps its parts, relative to the install prefix.
# The program finds them from its own place, so the prefix can be anything
# (/usr for the package, /usr/local or ~/.local by hand).
include(GNUInstallDirs)
# The packaging files configured for this build (metainfo, man page, copyright).
set(KWOLTE_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)
set(KWOLTE_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/kwolte)      # Beeld, Geluid, Data/Help.txt (read-only)
# The audio module is private to the program; Debian keeps such a library in
# the architecture's own folder (/usr/lib/x86_64-linux-gnu/kwolte), which
# GNUInstallDirs names only for the prefix /usr. It matters to the package:
# CPack gives a library one folder below /usr/lib ldconfig calls in postinst
# and postrm, pointless for a module loaded by its path, and that postrm keeps
# a removed package's record until it is purged.
if(CMAKE_LIBRARY_ARCHITECTURE AND CMAKE_INSTALL_LIBDIR STREQUAL "lib")
  set(KWOLTE_INSTALL_MODULEDIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/kwolte)
else()
  set(KWOLTE_INSTALL_MODULEDIR ${CMAKE_INSTALL_LIBDIR}/kwolte)
endif()
# The same, seen from the program's folder, compiled into the program.
file(RELATIVE_PATH KWOLTE_DATA_FROM_PROGRAM
     /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${KWOLTE_INSTALL_DATADIR})
file(RELATIVE_PATH KWOLTE_MODULES_FROM_PROGRAM
     /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${KWOLTE_INSTALL_MODULEDIR})
