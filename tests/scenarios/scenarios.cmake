# The scenarios both builds run: on Linux against the plug-in linked into the test
# program, under Wine against the plug-in file itself. checker_test.cpp runs the settings
# checker too, which each build links in.
set(SCENARIO_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/category_menu_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/checker_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/edge_sessions_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/entry_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/favorites_menu_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_menu_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menus_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/spawn_test.cpp)
