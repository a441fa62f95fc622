# The settings page's build: Debian's Emscripten toolchain, with what the project's
# sources need of it:
# - NODE_PATH at Debian's Node.js modules (its acorn), which Debian's emcc needs, and
#   Debian's Python for emcc (a python3 first on PATH may start slowly), set for
#   every compile and link, so that a build started by hand or by another build works;
# - C++ exceptions, which the checker throws and catches (Emscripten turns them off);
# - no source or build folder in the code, so that the same commit gives the same page.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(ROLVANTA_EMCC_ENVIRONMENT ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
    EMSDK_PYTHON=/usr/bin/python3 EM_IGNORE_SANITY=1)
set(CMAKE_CXX_COMPILER_LAUNCHER ${ROLVANTA_EMCC_ENVIRONMENT})
set(CMAKE_CXX_LINKER_LAUNCHER ${ROLVANTA_EMCC_ENVIRONMENT})
get_filename_component(ROLVANTA_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(CMAKE_CXX_FLAGS_INIT
    "-fexceptions -ffile-prefix-map=${ROLVANTA_SOURCE_DIR}/= -ffile-prefix-map=${CMAKE_BINARY_DIR}/=")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
