# A clean build that a newcomer waits for once.
#
# The Qt headers every unit of a kind includes are compiled once, by a small
# target of their own, and every other target of that kind reuses the result
# (REUSE_FROM). The kinds follow what a target links and how GCC compiles it:
# a precompiled header is only taken when the options that shape code (-fPIC
# for libraries, -fPIE for programs) and the macros its headers test are the
# same, so libraries and programs each get their own, and so do the tests and
# the targets built with SDL's and FluidSynth's macros. A kind with a single
# target compiles its own; one of fewer than three units gets none.
# kwolte_speed_up_build() is called once, after every folder has added its
# targets, so no folder's CMakeLists.txt has to know about it.

option(KWOLTE_PRECOMPILE_HEADERS "Compile the common Qt headers once for each kind of target" ON)

# A header GCC passes over costs its whole compile again: say so.
if(KWOLTE_PRECOMPILE_HEADERS)
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Winvalid-pch>)
endif()

# ccache only caches a unit that uses a precompiled header when told to be
# sloppy about the macros and the time stamps in it; otherwise every such
# unit is compiled afresh (ccache's manual, "Precompiled headers").
if(KWOLTE_PRECOMPILE_HEADERS AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache"
   AND NOT CMAKE_CXX_COMPILER_LAUNCHER MATCHES "SLOPPINESS")
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

set(KWOLTE_PCH_CORE
  <algorithm> <functional> <memory> <optional> <vector>
  <QByteArray> <QDir> <QElapsedTimer> <QFile> <QFileInfo> <QList> <QObject> <QString> <QStringList> <QTimer>)
set(KWOLTE_PCH_WIDGETS ${KWOLTE_PCH_CORE}
  <QImage> <QPainter> <QPixmap> <QScreen>
  <QApplication> <QLabel> <QLineEdit> <QPushButton> <QWidget>)
set(KWOLTE_PCH_TEST ${KWOLTE_PCH_WIDGETS} <QTemporaryDir> <QSignalSpy> <QTest>)

# Every target defined in `dir` and the folders below it.
function(_kwolte_targets_below dir out)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _kwolte_targets_below(${sub} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# What `target` compiles against: what it links and, through those, what they
# hand on to whoever links them ($<LINK_ONLY:...> hands on nothing to compile).
function(_kwolte_link_closure target out)
  set(seen)
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo t)
    if(NOT TARGET ${t})
      continue()
    endif()
    get_target_property(real ${t} ALIASED_TARGET)
    if(real)
      set(t ${real})
    endif()
    if(t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    set(links)
    if(t STREQUAL target)
      get_target_property(links ${t} LINK_LIBRARIES)
    endif()
    get_target_property(iface ${t} INTERFACE_LINK_LIBRARIES)
    foreach(item IN LISTS links iface)
      if(item AND NOT item MATCHES "[$<>]" AND NOT item MATCHES "-NOTFOUND$")
        list(APPEND todo ${item})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The libraries outside Qt in `closure` that add compile options or macros
# (pkg-config's -D_REENTRANT -D_DEFAULT_SOURCE -D_XOPEN_SOURCE=600 for SDL2
# and FluidSynth): a precompiled header only fits when they are the same.
function(_kwolte_flag_libraries closure out)
  set(found)
  foreach(t IN LISTS closure)
    get_target_property(imported ${t} IMPORTED)
    if(NOT imported OR t MATCHES "^Qt6::")
      continue()
    endif()
    get_target_property(options ${t} INTERFACE_COMPILE_OPTIONS)
    get_target_property(macros ${t} INTERFACE_COMPILE_DEFINITIONS)
    if(options OR macros)
      list(APPEND found ${t})
    endif()
  endforeach()
  list(SORT found)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(_kwolte_pch_target name type headers libs)
  set(source ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
  if(type STREQUAL "EXECUTABLE")
    file(CONFIGURE OUTPUT ${source} CONTENT "int main() { return 0; }\n")
    add_executable(${name} EXCLUDE_FROM_ALL ${source})
  else()
    file(CONFIGURE OUTPUT ${source} CONTENT "// The precompiled headers are this target's only product.\n")
    add_library(${name} STATIC EXCLUDE_FROM_ALL ${source})
  endif()
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTORCC OFF)
  target_link_libraries(${name} PRIVATE ${libs})
  target_precompile_headers(${name} PRIVATE ${headers})
endfunction()

function(kwolte_speed_up_build)
  if(NOT KWOLTE_PRECOMPILE_HEADERS)
    return()
  endif()
  # The test folders' own paths, which Qt hands every test for QFINDTESTDATA
  # (not used here), would make each folder's macros differ from the shared
  # header's, and GCC would then pass the header over.
  set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)
  _kwolte_targets_below(${CMAKE_SOURCE_DIR} targets)
  set(kinds)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(own ${target} PRECOMPILE_HEADERS)
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    if(own OR reused)
      continue()
    endif()
    _kwolte_link_closure(${target} closure)
    if(NOT "Qt6::Core" IN_LIST closure)
      continue()
    endif()
    if(type STREQUAL "EXECUTABLE")
      set(shape exe)
    else()
      set(shape lib)
    endif()
    if(type STREQUAL "EXECUTABLE" AND "Qt6::Test" IN_LIST closure)
      set(kind test_exe)
      set(headers KWOLTE_PCH_TEST)
      set(libs Qt6::Widgets Qt6::Test)
    elseif("Qt6::Widgets" IN_LIST closure)
      set(kind widgets_${shape})
      set(headers KWOLTE_PCH_WIDGETS)
      set(libs Qt6::Widgets)
    else()
      set(kind core_${shape})
      set(headers KWOLTE_PCH_CORE)
      set(libs Qt6::Core)
    endif()
    _kwolte_flag_libraries("${closure}" extra)
    if(extra)
      string(MAKE_C_IDENTIFIER "${extra}" suffix)
      string(TOLOWER "${kind}_${suffix}" kind)
      list(APPEND libs ${extra})
    endif()
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    list(LENGTH sources count)
    if(NOT kind IN_LIST kinds)
      list(APPEND kinds ${kind})
      set(${kind}_type ${type})
      set(${kind}_headers ${headers})
      set(${kind}_libs ${libs})
      set(${kind}_targets)
      set(${kind}_units 0)
    endif()
    list(APPEND ${kind}_targets ${target})
    # Every moc output is included by its own source, so this unit is empty:
    # loading a precompiled header (hundreds of MB with debugging symbols)
    # would be all its cost.
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      get_target_property(binary_dir ${target} BINARY_DIR)
      set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp
        TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
    math(EXPR ${kind}_units "${${kind}_units} + ${count}")
  endforeach()

  foreach(kind IN LISTS kinds)
    list(LENGTH ${kind}_targets members)
    if(${kind}_units LESS 3)
      # Compiling the headers would cost more than it saves.
      message(DEBUG "${${kind}_targets}: no precompiled headers")
    elseif(members EQUAL 1)
      message(DEBUG "${${kind}_targets}: precompiled headers of its own")
      target_precompile_headers(${${kind}_targets} PRIVATE ${${${kind}_headers}})
    else()
      _kwolte_pch_target(kwolte_pch_${kind} ${${kind}_type} "${${${kind}_headers}}" "${${kind}_libs}")
      foreach(target IN LISTS ${kind}_targets)
        message(DEBUG "${target}: precompiled headers of kwolte_pch_${kind}")
        target_precompile_headers(${target} REUSE_FROM kwolte_pch_${kind})
      endforeach()
    endif()
  endforeach()
endfunction()
