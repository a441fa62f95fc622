# The settings page for the Windows build's players' zip: ROLVANTA_SETTINGS_PAGE names
# the page and the target settings_page makes it. With ROLVANTA_WEB_PAGE set (scripts/test
# passes the web preset's page) that file is taken as it is; otherwise the page is built
# here, in build/windows/web, by the web preset's toolchain (Emscripten).
set(ROLVANTA_WEB_PAGE "" CACHE FILEPATH "A built Rolvanta-settings.html to pack, instead of building one")
if(ROLVANTA_WEB_PAGE)
  set(ROLVANTA_SETTINGS_PAGE ${ROLVANTA_WEB_PAGE})
  add_custom_target(settings_page)
else()
  include(ExternalProject)
  set(web_build ${CMAKE_CURRENT_BINARY_DIR}/web)
  set(ROLVANTA_SETTINGS_PAGE ${web_build}/Rolvanta-settings.html)
  ExternalProject_Add(settings_page
    SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}
    BINARY_DIR ${web_build}
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_CURRENT_SOURCE_DIR}/cmake/emscripten.cmake
               -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DBUILD_TESTING=OFF
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${web_build} --target settings_page
    BUILD_BYPRODUCTS ${ROLVANTA_SETTINGS_PAGE}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)
endif()
