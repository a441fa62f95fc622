# Fails when a file includes from a folder its own may not include from.
#   cmake -DSOURCE_DIR=... -P check_layers.cmake
# Each folder and the folders its files may include from. The plug-in: host/ at the bottom;
# settings/ and vehicles/ on host/; menu/ on those; plugin/ composes them all. Beside it,
# never included by it: toolkit/ (what every tool shares) on host/ and settings/; checker/
# reads settings as the plug-in does; sim/ stands in for the host library and knows only
# its declarations; harness/ (Rolvanta on the simulated host) stands on these, and tools/
# (rolvanta-sim, rolvanta-facts) on it; editor/ (the settings editor) on settings/ and
# toolkit/; and web/ (the settings page) on all but tools/. What tests/ and testkit/
# hold is for the tests, the fuzzers and the bench alone.
cmake_minimum_required(VERSION 3.25)
set(LAYERS host settings vehicles menu plugin toolkit checker editor sim harness tools web
           examples testkit tests fuzz bench)
set(MAY_INCLUDE_host host)
set(MAY_INCLUDE_settings host settings)
set(MAY_INCLUDE_vehicles host vehicles)
set(MAY_INCLUDE_menu host settings vehicles menu)
set(MAY_INCLUDE_plugin host settings vehicles menu plugin)
set(MAY_INCLUDE_toolkit host settings toolkit)
# A layer's folder, or one file of it. checker/ takes menu/button_order.h, constant data
# alone (which of the buttons that share a key each menu acts on); it links no menu code.
set(MAY_INCLUDE_checker host settings vehicles menu/button_order.h toolkit checker)
set(MAY_INCLUDE_editor settings toolkit editor)
# sim/ takes the host library's declarations and the platform's types, nothing of a
# plug-in: any plug-in can run on it.
set(MAY_INCLUDE_sim host/colour.h host/hostlib.h host/platform.h sim)
set(MAY_INCLUDE_harness host settings vehicles menu plugin toolkit checker sim harness)
set(MAY_INCLUDE_tools host settings vehicles menu plugin toolkit checker sim harness tools)
set(MAY_INCLUDE_web host settings vehicles menu plugin toolkit checker editor sim harness web)
# examples/ holds a plug-in on the simulated host alone, as any other plug-in stands.
set(MAY_INCLUDE_examples host/colour.h host/hostlib.h host/platform.h sim examples)
set(MAY_INCLUDE_testkit testkit)
set(MAY_INCLUDE_tests ${LAYERS})
# The settings reader's differential check reads the bench's costliest files too.
set(MAY_INCLUDE_fuzz host settings editor toolkit sim harness/rolvanta_natives.h
                     bench/worst_settings.h testkit fuzz)
set(MAY_INCLUDE_bench host settings vehicles menu sim harness/rolvanta_natives.h testkit bench)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR must name the source tree")
endif()

set(wrong "")
foreach(layer IN LISTS LAYERS)
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${layer}/*.cpp
       ${SOURCE_DIR}/${layer}/*.h)
  foreach(file IN LISTS files)
    cmake_path(GET file PARENT_PATH folder)
    file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+/")
    foreach(include IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" included "${include}")
      # "../menu/menus.h" is the include it names from the file's own folder; a path that
      # climbs above the tree (through an include folder deeper in it) names the file it
      # reaches there.
      if(included MATCHES "^\\.")
        cmake_path(SET included NORMALIZE "${folder}/${included}")
        string(REGEX REPLACE "^(\\.\\./)+" "" included "${included}")
      endif()
      string(REGEX REPLACE "/.*$" "" from "${included}")
      if(NOT from IN_LIST MAY_INCLUDE_${layer} AND NOT included IN_LIST MAY_INCLUDE_${layer})
        string(REPLACE ";" ", " allowed "${MAY_INCLUDE_${layer}}")
        string(APPEND wrong "  ${file} includes ${included}: ${layer}/ may include from ${allowed} only\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(wrong)
  message(FATAL_ERROR "Includes that cross the layers the wrong way:\n${wrong}")
endif()
