# Puts the settings page together: page.html with page.css, the WebAssembly module's
# script and its wasm (in base64, for the page to hand to the module), the page's scripts
# bundled as one (SCRIPT) and the sample settings put in, as one file that needs nothing
# else.
#
#   cmake -DSOURCE_DIR=web -DMODULE=rolvanta_page.js -DWASM=rolvanta_page.wasm
#         -DSAMPLE_INI=examples/Rolvanta.ini -DSCRIPT=page.bundle.js
#         -DOUTPUT=Rolvanta-settings.html -P build_page.cmake
#
# Nothing of the build (a time, a folder) goes into the page: the same sources give the
# same bytes.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/windows_text.cmake)

foreach(variable SOURCE_DIR MODULE WASM SAMPLE_INI SCRIPT OUTPUT)
  if(NOT ${variable})
    message(FATAL_ERROR "${variable} must be set")
  endif()
endforeach()

# A script's text, checked to be one that an HTML <script> element can hold as it is.
function(read_script path out)
  file(READ "${path}" text)
  string(TOLOWER "${text}" lower)
  string(FIND "${lower}" "</script" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${path} holds '</script', which would end its <script> element")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

file(READ "${SOURCE_DIR}/page.html" page)
file(READ "${SOURCE_DIR}/page.css" style)
read_script("${MODULE}" module)
read_script("${SCRIPT}" script)

# The wasm in base64, by coreutils' base64 (CMake has none).
execute_process(COMMAND base64 -w 0 "${WASM}" OUTPUT_VARIABLE wasm RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "base64 of ${WASM} failed: ${failed}")
endif()

# The sample as the players' zip ships it, CRLF line ends, as a JavaScript string.
file(READ "${SAMPLE_INI}" sample)
string(REPLACE "\r\n" "\n" sample "${sample}")
string(REPLACE "\\" "\\\\" sample "${sample}")
string(REPLACE "\"" "\\\"" sample "${sample}")
string(REPLACE "<" "\\x3c" sample "${sample}")
string(REPLACE "\n" "\\r\\n" sample "${sample}")

set(scripts "<script>\n${module}</script>\n<script>\nconst SAMPLE_SETTINGS = \"${sample}\";\nconst WASM_BASE64 = \"${wasm}\";\n</script>\n<script>\n${script}</script>")
foreach(marker "/*PAGE_STYLE*/" "<!--PAGE_SCRIPTS-->")
  string(FIND "${page}" "${marker}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "page.html has no ${marker}")
  endif()
endforeach()
string(REPLACE "/*PAGE_STYLE*/" "${style}" page "${page}")
string(REPLACE "<!--PAGE_SCRIPTS-->" "${scripts}" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
