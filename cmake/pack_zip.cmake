# Packs the players' zip so that every build of a commit gives the same bytes, wherever
# and by whomever it is built:
#
#   cmake -DZIP_PROGRAM=/usr/bin/zip -DSOURCE_DIR=... -DSTAGE_DIR=... -DZIP=.../NAME.zip
#         "-DFILES=FILE;FILE..." -P pack_zip.cmake
#
# FILES are copied into STAGE_DIR (.ini and .txt files as players_text.cmake makes them,
# with CRLF line ends) and followed by SHA256SUMS of them; "FILE|NAME" stores FILE as NAME.
# Every entry has mode 0644 and the time SOURCE_DATE_EPOCH, by default the time of the
# commit checked out in SOURCE_DIR.
# Info-ZIP's zip stores the entries in the order given, and with -X without the extra
# fields that would carry the owner's user and group ids and the access time; CMake's own
# zip writer stores both, and whatever modes the files have. NAME.zip.sha256 beside the
# zip holds the zip's sum, in the form sha256sum -c reads.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/windows_text.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/commit_id.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/players_text.cmake)

set(TEXT_FILE_NAME "\\.(ini|txt)$")
set(SUMS_FILE SHA256SUMS)
# The earliest time a zip entry can hold (1980-01-01 00:00 UTC), for a source that is
# not a git clone: plainly not a build time, and the same in every such build.
set(NO_COMMIT_EPOCH 315532800)

function(source_date_epoch out)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
      message(FATAL_ERROR "SOURCE_DATE_EPOCH='$ENV{SOURCE_DATE_EPOCH}' is not a number of seconds")
    endif()
    set(${out} "$ENV{SOURCE_DATE_EPOCH}" PARENT_SCOPE)
    return()
  endif()
  execute_process(COMMAND git -C "${SOURCE_DIR}" log -1 --format=%ct
                  OUTPUT_VARIABLE epoch ERROR_VARIABLE error RESULT_VARIABLE result
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT result EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
    string(STRIP "${error}" error)
    message(STATUS "No commit time from git in ${SOURCE_DIR} (${result}: ${error}): "
                   "the zip's entries are dated 1980-01-01")
    set(epoch ${NO_COMMIT_EPOCH})
  endif()
  set(${out} ${epoch} PARENT_SCOPE)
endfunction()

function(run)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${STAGE_DIR}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "'${command}' failed: ${result}")
  endif()
endfunction()

file(REMOVE_RECURSE "${STAGE_DIR}")
file(MAKE_DIRECTORY "${STAGE_DIR}")
rolvanta_commit_id("${SOURCE_DIR}" commit)
set(entries "")
set(sums "")
foreach(entry IN LISTS FILES)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 file)
  get_filename_component(name "${file}" NAME)
  list(LENGTH entry parts)
  if(parts GREATER 1)
    list(GET entry 1 name)
  endif()
  if(name MATCHES "${TEXT_FILE_NAME}")
    players_text("${file}" "${VERSION}" "${commit}" text)
    write_with_crlf("${STAGE_DIR}/${name}" "${text}")
  else()
    file(COPY_FILE "${file}" "${STAGE_DIR}/${name}")
  endif()
  file(SHA256 "${STAGE_DIR}/${name}" sum)
  string(APPEND sums "${sum}  ${name}\n")
  list(APPEND entries "${name}")
endforeach()
write_with_crlf("${STAGE_DIR}/${SUMS_FILE}" "${sums}")
list(APPEND entries ${SUMS_FILE})

source_date_epoch(epoch)
list(TRANSFORM entries PREPEND "${STAGE_DIR}/" OUTPUT_VARIABLE paths)
file(CHMOD ${paths} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
run(touch -d @${epoch} ${entries})
# zip stores an entry's time as the local time, and takes options from ZIP and ZIPOPT.
set(ENV{TZ} UTC)
unset(ENV{ZIP})
unset(ENV{ZIPOPT})
file(REMOVE "${ZIP}")
run("${ZIP_PROGRAM}" -X -q "${ZIP}" ${entries})

file(SHA256 "${ZIP}" sum)
get_filename_component(zip_name "${ZIP}" NAME)
file(WRITE "${ZIP}.sha256" "${sum}  ${zip_name}\n")
