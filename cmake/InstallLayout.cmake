# Where an installed Kwolte keeps its parts, relative to the install prefix.
# The program finds them from its own place, so the prefix can be anything
# (/usr for the package, /usr/local or ~/.local by hand).
include(GNUInstallDirs)
set(KWOLTE_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/kwolte)      # Beeld, Geluid, Data/Help.txt (read-only)
set(KWOLTE_INSTALL_MODULEDIR ${CMAKE_INSTALL_LIBDIR}/kwolte)     # the audio module
# The same, seen from the program's folder, compiled into the program.
file(RELATIVE_PATH KWOLTE_DATA_FROM_PROGRAM
     /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${KWOLTE_INSTALL_DATADIR})
file(RELATIVE_PATH KWOLTE_MODULES_FROM_PROGRAM
     /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${KWOLTE_INSTALL_MODULEDIR})
