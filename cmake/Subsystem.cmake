# Every subsystem folder under src/ becomes two static libraries:
#   brolvex_<name>      computation, files and protocols (Qt Core, Network, SerialPort)
#   brolvex_<name>_gui  its forms: files named frm*.cpp or *_gui.cpp (Qt Widgets)
# Sources are picked up by glob, subfolders included (a subsystem may keep one
# folder per format or part), so that adding a file needs no edit here.
set_property(GLOBAL PROPERTY BROLVEX_LIBS "")

# Precompiled headers (BROLVEX_PCH): the standard and Qt headers nearly every
# source includes, compiled once for the computation libraries, once for the
# forms and the program, and once for the test programs, each group's first
# target compiling them for the rest of its group (whose compile flags differ
# at most in macros these headers never read). The terrain model's
# computation, which CGAL compiles with flags of its own, parses its headers
# itself.
set(BROLVEX_PCH_core <algorithm> <array> <cmath> <functional> <memory> <optional> <utility> <vector>
    <QByteArray> <QDir> <QFile> <QFileInfo> <QString> <QStringList>)
set(BROLVEX_PCH_gui ${BROLVEX_PCH_core} <QApplication> <QCheckBox> <QComboBox> <QKeyEvent> <QLineEdit>
    <QListWidget> <QPainter> <QPushButton> <QWidget>)
set(BROLVEX_PCH_tests ${BROLVEX_PCH_core} <QTemporaryDir> <gtest/gtest.h>)

# brolvex_precompile(<target> core|gui|tests)
function(brolvex_precompile target group)
  if(NOT BROLVEX_PCH)
    return()
  endif()
  get_property(_owner GLOBAL PROPERTY BROLVEX_PCH_OWNER_${group})
  if(_owner)
    target_precompile_headers(${target} REUSE_FROM ${_owner})
  else()
    target_precompile_headers(${target} PRIVATE ${BROLVEX_PCH_${group}})
    set_property(GLOBAL PROPERTY BROLVEX_PCH_OWNER_${group} ${target})
  endif()
endfunction()

# brolvex_subsystem(<name> [DEPS <subsystem>...] [LIBS <library>...]): DEPS
# are the subsystems whose computation this one calls; its forms may use
# their forms as well. LIBS are libraries from outside the program that its
# computation links (CGAL for the terrain model).
function(brolvex_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPS;LIBS" ${ARGN})
  file(GLOB_RECURSE _all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(GLOB_RECURSE _gui CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/frm*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/frm*.h
                                   ${CMAKE_CURRENT_SOURCE_DIR}/*_gui.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*_gui.h)
  set(_core ${_all})
  if(_gui)
    list(REMOVE_ITEM _core ${_gui})
  endif()
  if(NOT _core)
    set(_core ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(brolvex_${name} STATIC ${_core})
  # The placeholder of a library without sources needs no headers.
  set_source_files_properties(${CMAKE_SOURCE_DIR}/cmake/empty.cpp PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  target_include_directories(brolvex_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(brolvex_${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Network Qt6::SerialPort)
  foreach(dep IN LISTS ARG_DEPS)
    target_link_libraries(brolvex_${name} PUBLIC brolvex_${dep})
  endforeach()
  if(ARG_LIBS)
    target_link_libraries(brolvex_${name} PRIVATE ${ARG_LIBS})
    # Its sources are few, and the headers of such a library (CGAL's) are
    # written to be included once per translation unit.
    set_target_properties(brolvex_${name} PROPERTIES UNITY_BUILD OFF)
  else()
    brolvex_precompile(brolvex_${name} core)
    brolvex_unity(brolvex_${name})
  endif()
  set_property(GLOBAL PROPERTY BROLVEX_LIBS_${name} ${ARG_LIBS})
  if(NOT _gui)
    set(_gui ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(brolvex_${name}_gui STATIC ${_gui})
  target_include_directories(brolvex_${name}_gui PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(brolvex_${name}_gui PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport
                        Qt6::Network Qt6::SerialPort Qt6::Multimedia brolvex_${name})
  foreach(dep IN LISTS ARG_DEPS)
    target_link_libraries(brolvex_${name}_gui PUBLIC brolvex_${dep}_gui)
  endforeach()
  brolvex_precompile(brolvex_${name}_gui gui)
  brolvex_unity(brolvex_${name}_gui)
  set_property(GLOBAL APPEND PROPERTY BROLVEX_LIBS brolvex_${name} brolvex_${name}_gui)
  set_property(GLOBAL PROPERTY BROLVEX_DEPS_${name} ${ARG_DEPS})
endfunction()

# Everything that links the whole program links every library. A library
# calls down only into the subsystems its DEPS name (calls up go through the
# services table), so the link order follows from DEPS; the link checks of
# tests/CMakeLists.txt fail on a call that DEPS do not cover.
function(brolvex_finish_subsystems)
  get_property(_libs GLOBAL PROPERTY BROLVEX_LIBS)
  list(REVERSE _libs)
  add_library(brolvex_all INTERFACE)
  target_link_libraries(brolvex_all INTERFACE ${_libs}
                        Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt6::Network
                        Qt6::SerialPort Qt6::Multimedia)
endfunction()
