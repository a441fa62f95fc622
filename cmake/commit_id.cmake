# The id of the commit a build is made from, which the players' zip and the files' version
# resources name: `git rev-parse HEAD`, with "-modified" when tracked files differ from it,
# and "unknown" outside a git clone (as the zip's time is then 1980-01-01). Both builds of
# one source give the same.
#
# Included: rolvanta_commit_id(SOURCE_DIR OUT). As a script, writes a C header that
# defines ROLVANTA_PRODUCT_VERSION as "VERSION+ID", rewriting it only when that changes:
#   cmake -DSOURCE_DIR=... -DVERSION=1.0.0 -DOUTPUT=.../commit_id.h -P commit_id.cmake
set(NO_COMMIT_ID unknown)

function(rolvanta_commit_id source_dir out)
  execute_process(COMMAND git -C "${source_dir}" rev-parse HEAD
                  OUTPUT_VARIABLE id RESULT_VARIABLE result ERROR_QUIET
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT result EQUAL 0 OR NOT id MATCHES "^[0-9a-f]+$")
    set(${out} ${NO_COMMIT_ID} PARENT_SCOPE)
    return()
  endif()
  execute_process(COMMAND git -C "${source_dir}" status --porcelain --untracked-files=no
                  OUTPUT_VARIABLE changes RESULT_VARIABLE result ERROR_QUIET)
  if(NOT changes STREQUAL "")
    string(APPEND id "-modified")
  endif()
  set(${out} ${id} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND OUTPUT)
  rolvanta_commit_id("${SOURCE_DIR}" id)
  set(header "#define ROLVANTA_PRODUCT_VERSION \"${VERSION}+${id}\"\n")
  set(old "")
  if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" old)
  endif()
  if(NOT old STREQUAL header)
    file(WRITE "${OUTPUT}" "${header}")
  endif()
endif()
