# Runs rolvanta-check.exe under Wine as players do, in a game folder and with a dropped
# file's path, and compares what it writes with what rolvanta-sim check writes on Linux
# for the same files, line ends aside:
#   cmake -DWINE=... -DCHECKER=rolvanta-check.exe -DSAMPLE_INI=... -DWORK_DIR=...
#         [-DLINUX_SIM=.../rolvanta-sim] -P check_checker_reports.cmake
# Without LINUX_SIM only the exit statuses and the dropped file's first line are checked,
# and the last line of output says that the reports were not compared.
set(NOT_COMPARED "the reports were not compared with Linux")
set(LINUX_PROGRAM "rolvanta-sim check")
set(WINDOWS_PROGRAM "rolvanta-check")
set(HEADING_END ", read as the plug-in reads it\n")
if(LINUX_SIM AND NOT EXISTS "${LINUX_SIM}")
  message(FATAL_ERROR "LINUX_SIM: no ${LINUX_SIM}")
endif()

# The game folder: the sample settings as Rolvanta.ini and a broken file beside them. And
# a dropped file, whose path has spaces and letters outside ASCII; Explorer passes it as
# a Windows path, here on Wine's drive Z:, which is the Unix root.
set(game "${WORK_DIR}/game")
set(dropped "${WORK_DIR}/My Games/Größe/Rolvanta.ini")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${game}" "${WORK_DIR}/My Games/Größe")
file(COPY_FILE "${SAMPLE_INI}" "${game}/Rolvanta.ini")
file(COPY_FILE "${SAMPLE_INI}" "${dropped}")
file(WRITE "${game}/broken.ini"
     "bActivate: 115\nbSelect: 13\nbBack=8\n; Größe\t\\x\nModel_1_FoV=ADDER\nModel_2_FoV: DODO\n")
string(REPLACE "/" "\\" dropped_on_windows "Z:${dropped}")

set(problems "")

# run(PREFIX COMMAND...): runs COMMAND in the game folder; PREFIX_out and PREFIX_err are
# what it wrote, with CRLF as LF, and PREFIX_status its exit status.
function(run prefix)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${game}"
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  string(REPLACE "\r\n" "\n" out "${out}")
  string(REPLACE "\r\n" "\n" err "${err}")
  set(${prefix}_out "${out}" PARENT_SCOPE)
  set(${prefix}_err "${err}" PARENT_SCOPE)
  set(${prefix}_status "${status}" PARENT_SCOPE)
endfunction()

function(problem text)
  set(problems "${problems}  ${text}\n" PARENT_SCOPE)
endfunction()

# check(NAME STATUS WINDOWS_ARGUMENTS LINUX_ARGUMENTS): the checker with WINDOWS_ARGUMENTS
# exits with STATUS and writes what rolvanta-sim check writes with LINUX_ARGUMENTS, the
# first line of the report aside when the two name the file differently. The arguments
# are lists, separated by "|". checked_out is the checker's whole stdout.
function(check name expected windows_arguments linux_arguments)
  string(REPLACE "|" ";" windows_arguments "${windows_arguments}")
  string(REPLACE "|" ";" linux_arguments "${linux_arguments}")
  run(windows "${WINE}" "${CHECKER}" ${windows_arguments})
  if(NOT windows_status STREQUAL expected)
    problem("${name}: exit status ${windows_status}, not ${expected}; stderr: ${windows_err}")
  endif()
  set(checked_out "${windows_out}" PARENT_SCOPE)
  if(LINUX_SIM)
    run(linux "${LINUX_SIM}" check ${linux_arguments})
    string(REPLACE "${LINUX_PROGRAM}: " "${WINDOWS_PROGRAM}: " linux_err "${linux_err}")
    if(NOT windows_arguments STREQUAL linux_arguments)
      string(REGEX REPLACE "^[^\n]*\n" "" windows_out "${windows_out}")
      string(REGEX REPLACE "^[^\n]*\n" "" linux_out "${linux_out}")
    endif()
    if(NOT windows_out STREQUAL linux_out OR NOT windows_err STREQUAL linux_err)
      problem("${name}: not what Linux writes\n--- Windows stdout:\n${windows_out}--- Windows stderr:\n"
              "${windows_err}--- Linux stdout:\n${linux_out}--- Linux stderr:\n${linux_err}---")
    endif()
  endif()
  set(problems "${problems}" PARENT_SCOPE)
endfunction()

check("Rolvanta.ini of the current folder" 0 "" "")
check("the same as JSON" 0 "--json" "--json")
check("a broken file" 1 "broken.ini" "broken.ini")
check("a missing file" 2 "nowhere.ini" "nowhere.ini")
check("a missing file, as JSON" 2 "nowhere.ini|--json" "nowhere.ini|--json")
check("a dropped file" 0 "${dropped_on_windows}" "${dropped}")
if(NOT checked_out MATCHES "^([^\n]*\n)")
  problem("a dropped file: no report")
elseif(NOT CMAKE_MATCH_1 STREQUAL "${dropped_on_windows}${HEADING_END}")
  problem("a dropped file: the report starts '${CMAKE_MATCH_1}', not with '${dropped_on_windows}'")
endif()

if(problems)
  message(FATAL_ERROR "${CHECKER}:\n${problems}")
endif()
if(NOT LINUX_SIM)
  message("${NOT_COMPARED}: configure with -DROLVANTA_LINUX_SIM=<the Linux build's rolvanta-sim>")
endif()
