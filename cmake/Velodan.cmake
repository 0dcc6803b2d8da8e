# Shared helpers for the project's targets. Every library folder compiles all of
# its sources; the headers that nearly every file pulls in are precompiled once
# for all libraries (and once more with GoogleTest for all tests), which is what
# keeps a 2-core CI machine within its budget (one header per target took
# 160 MB of disk and its own compile each).

option(VELODAN_WERROR "Treat compiler warnings as errors (scripts/test turns it on)" OFF)
# A cold build (scripts/test turns it on) compiles each library and test
# executable as a few large files (CMake's unity build): the headers every
# file includes, Qt's widgets and GoogleTest above all, are read once for a
# batch instead of once for each file, which more than halves a cold
# build's compiler time. Off by default: an edit then recompiles one file,
# not its batch. A name local to one file must be unique within its batch
# (an anonymous namespace no longer separates two files of a batch); a file
# whose local names meet another's compiles alone (velodan_compile_alone).
option(VELODAN_UNITY "Compile each library and test executable in batches of files (a faster cold build)" OFF)
set(VELODAN_UNITY_BATCH 16 CACHE STRING "Source files per compiled batch of a VELODAN_UNITY build")

function(velodan_unity target)
  if(VELODAN_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VELODAN_UNITY_BATCH})
    # A type of a file's anonymous namespace is used by that file alone also
    # when the file is included into a batch; GCC takes the included file for
    # a header and warns as if it were shared.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# velodan_compile_alone(<files...>): files of the calling folder that keep
# a translation unit of their own in a batched build, because a file-local
# name of theirs (or a using-directive) meets the same name of another file
# of their library.
function(velodan_compile_alone)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

set(VELODAN_WHOLE_TIMEOUT 3600 CACHE STRING
  "Seconds after which CTest ends a test executable run as a whole (a hang)")

set(VELODAN_PCH_HEADERS
  <QtCore/QString>
  <QtCore/QStringList>
  <QtCore/QByteArray>
  <QtCore/QList>
  <QtCore/QVariant>
  <QtCore/QFile>
  <QtCore/QDir>
  <QtCore/QDateTime>
  <memory>
  <vector>
  <functional>
  <stdexcept>
)

# A target that exists only to build a precompiled header the others reuse.
# GCC takes a header precompiled with other -D macros as long as the header
# never mentions them (the Qt module macros do not appear in QtCore), and says
# so through -Winvalid-pch when it cannot.
function(velodan_add_pch_target name)
  set(stub "${CMAKE_BINARY_DIR}/velodan_pch/${name}.cpp")
  file(CONFIGURE OUTPUT "${stub}" CONTENT "// The precompiled header of ${name}; nothing to compile.\n")
  add_library(${name} STATIC "${stub}")
  target_link_libraries(${name} PRIVATE Qt6::Core ${ARGN})
  target_precompile_headers(${name} PRIVATE ${VELODAN_PCH_HEADERS})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
endfunction()

velodan_add_pch_target(velodan_pch)

# Ninja's automoc step does not notice a source file that a glob newly picked
# up, so a new test with "#include "X.moc"" would not build incrementally.
# Whenever a target's file list changes, its automoc stamp goes.
function(velodan_refresh_automoc target sources)
  string(SHA1 hash "${sources}")
  if(NOT "${hash}" STREQUAL "${VELODAN_SOURCES_HASH_${target}}")
    file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp")
    set(VELODAN_SOURCES_HASH_${target} "${hash}" CACHE INTERNAL "")
  endif()
endfunction()

function(velodan_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter -Winvalid-pch)
  if(VELODAN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# velodan_add_library(<name> [FOLDERS sub-folders...] [DEPENDS targets...])
# A static library made of every .cpp/.h in the calling folder (not its
# sub-folders: */ui folders are libraries of their own), or in the given
# sub-folders only. Either way the calling folder is the include root, so a
# library split into folders is included as "folder/Header.h".
function(velodan_add_library name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPENDS" ${ARGN})
  set(patterns "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  if(ARG_FOLDERS)
    set(patterns "")
    foreach(folder IN LISTS ARG_FOLDERS)
      list(APPEND patterns
        "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp"
        "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h")
    endforeach()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  add_library(${name} STATIC ${sources})
  velodan_refresh_automoc(${name} "${sources}")
  target_include_directories(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  target_precompile_headers(${name} REUSE_FROM velodan_pch)
  velodan_unity(${name})
  velodan_warnings(${name})
endfunction()

# velodan_add_test(<name> [GUI | WIDGETS] [WHOLE_SHARDS n [SHARD_COSTS file]] [DEPENDS targets...])
# One GoogleTest executable from every .cpp in the calling folder, run headless
# by CTest with a private HOME (see tests/common/TestMain.cpp). GUI runs the
# tests inside a QGuiApplication (screens, fonts), WIDGETS inside a
# QApplication (widget tests), instead of a QCoreApplication. WHOLE_SHARDS
# splits the single-process run below into that many processes; SHARD_COSTS
# names the table of measured suite costs they are balanced by (see
# tests/common/TestMain.cpp).
function(velodan_add_test name)
  cmake_parse_arguments(ARG "GUI;WIDGETS" "WHOLE_SHARDS;SHARD_COSTS" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(${name} ${sources})
  velodan_refresh_automoc(${name} "${sources}")
  if(ARG_WIDGETS)
    set(testmain velodan_testmain_widgets)
  elseif(ARG_GUI)
    set(testmain velodan_testmain_gui)
  else()
    set(testmain velodan_testmain)
  endif()
  target_link_libraries(${name} PRIVATE ${testmain} ${ARG_DEPENDS})
  if(NOT TARGET velodan_test_pch)
    velodan_add_pch_target(velodan_test_pch GTest::gtest)
    target_precompile_headers(velodan_test_pch PRIVATE <gtest/gtest.h>)
  endif()
  target_precompile_headers(${name} REUSE_FROM velodan_test_pch)
  velodan_unity(${name})
  velodan_warnings(${name})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  # The same executable once more as a single CTest entry. The second pass of
  # scripts/test (the Czech locale) runs these: one process per executable
  # instead of one per test case, which also shows that the tests of one
  # executable leave each other alone. The ordinary test presets skip them.
  # An executable that alone takes as long as all the others together runs
  # in shards of whole suites (tests/common/TestMain.cpp), one process each, so that a machine with
  # cores to spare does not wait for it at the end of every pass. A fresh
  # build tree has no timings for CTest to order by: the shards go first.
  # A process that still runs after VELODAN_WHOLE_TIMEOUT seconds (an hour)
  # hangs (a window no test answers waits in its loop for ever): CTest ends
  # it and the pass fails instead of never ending.
  if(NOT ARG_WHOLE_SHARDS OR ARG_WHOLE_SHARDS LESS 2)
    add_test(NAME ${name}.whole COMMAND ${name})
    set_tests_properties(${name}.whole PROPERTIES
      LABELS whole
      TIMEOUT ${VELODAN_WHOLE_TIMEOUT}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  else()
    math(EXPR last "${ARG_WHOLE_SHARDS} - 1")
    set(costs "")
    if(ARG_SHARD_COSTS)
      set(costs ";VELODAN_SHARD_COSTS=${CMAKE_CURRENT_SOURCE_DIR}/${ARG_SHARD_COSTS}")
    endif()
    foreach(shard RANGE ${last})
      add_test(NAME ${name}.whole.${shard} COMMAND ${name})
      set_tests_properties(${name}.whole.${shard} PROPERTIES
        LABELS whole
        COST 100
        TIMEOUT ${VELODAN_WHOLE_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VELODAN_TOTAL_SHARDS=${ARG_WHOLE_SHARDS};VELODAN_SHARD_INDEX=${shard}${costs}")
    endforeach()
  endif()
endfunction()
