# Runs rolvanta-check.exe under Wine as players do, in a game folder and with a dropped
# file's path, and compares what it writes with what rolvanta-sim check writes on Linux
# for the same files, line ends aside, and each path as the system names it (Wine's
# Z:\work\... for /work/...):
#   cmake -DWINE=... -DCHECKER=rolvanta-check.exe -DSAMPLE_INI=... -DWORK_DIR=...
#         -DPLUGIN_FILE_NAME=Rolvanta.asi [-DLINUX_SIM=.../rolvanta-sim] -P check_checker_reports.cmake
# Without LINUX_SIM only the exit statuses and the dropped file's first line are checked,
# and the last line of output says that the reports were not compared.
set(NOT_COMPARED "the reports were not compared with Linux")
set(LINUX_PROGRAM "rolvanta-sim check")
set(WINDOWS_PROGRAM "rolvanta-check")
set(HEADING_END ", read as the plug-in reads it\n")
if(LINUX_SIM AND NOT EXISTS "${LINUX_SIM}")
  message(FATAL_ERROR "LINUX_SIM: no ${LINUX_SIM}")
endif()

# The game folder: the sample settings as Rolvanta.ini and a broken file beside them, with
# stand-ins of the plug-in file and the script host library. A dropped file, whose path has
# spaces and letters outside ASCII, in another game folder; Explorer passes it as a Windows
# path, here on Wine's drive Z:, which is the Unix root. And a folder that is not the
# game's: the sample settings alone.
set(game "${WORK_DIR}/game")
set(dropped_folder "${WORK_DIR}/My Games/Größe")
set(dropped "${dropped_folder}/Rolvanta.ini")
set(bare "${WORK_DIR}/unzipped")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${game}" "${dropped_folder}" "${bare}")
foreach(folder IN ITEMS "${game}" "${dropped_folder}")
  file(COPY_FILE "${SAMPLE_INI}" "${folder}/Rolvanta.ini")
  file(TOUCH "${folder}/${PLUGIN_FILE_NAME}" "${folder}/ScriptHookV.dll")
endforeach()
file(COPY_FILE "${SAMPLE_INI}" "${bare}/Rolvanta.ini")
file(WRITE "${game}/broken.ini"
     "bActivate: 115\nbSelect: 13\nbBack=8\n; Größe\t\\x\nModel_1_FoV=ADDER\nModel_2_FoV: DODO\n")
# A file that is not text: the checker itself, as a player may drop any file on it.
file(COPY_FILE "${CHECKER}" "${game}/program.exe")
string(REPLACE "/" "\\" dropped_on_windows "Z:${dropped}")

# linux_paths(VARIABLE): the folders above named as Linux names them in what the checker
# wrote under Wine, in its text and in its JSON (whose backslashes are doubled).
function(linux_paths variable)
  set(text "${${variable}}")
  foreach(folder IN ITEMS "${game}" "${dropped_folder}" "${bare}")
    string(REPLACE "/" "\\" windows "Z:${folder}")
    string(REPLACE "\\" "\\\\" json "${windows}")
    foreach(form IN ITEMS "${json}\\\\" "${windows}\\")
      string(REPLACE "${form}" "${folder}/" text "${text}")
    endforeach()
    foreach(form IN ITEMS "${json}" "${windows}")
      string(REPLACE "${form}" "${folder}" text "${text}")
    endforeach()
  endforeach()
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

set(problems "")

# run(PREFIX FOLDER COMMAND...): runs COMMAND in FOLDER; PREFIX_out and PREFIX_err are
# what it wrote, with CRLF as LF, and PREFIX_status its exit status.
function(run prefix folder)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${folder}"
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

# check(NAME STATUS WINDOWS_ARGUMENTS LINUX_ARGUMENTS [FOLDER]): the checker with
# WINDOWS_ARGUMENTS, run in FOLDER (the game folder by default), exits with STATUS and
# writes what rolvanta-sim check writes with LINUX_ARGUMENTS, each path as the system names
# it. The arguments are lists, separated by "|". checked_out is the checker's whole stdout.
function(check name expected windows_arguments linux_arguments)
  string(REPLACE "|" ";" windows_arguments "${windows_arguments}")
  string(REPLACE "|" ";" linux_arguments "${linux_arguments}")
  set(folder "${game}")
  if(ARGC GREATER 4)
    set(folder "${ARGV4}")
  endif()
  run(windows "${folder}" "${WINE}" "${CHECKER}" ${windows_arguments})
  if(NOT windows_status STREQUAL expected)
    problem("${name}: exit status ${windows_status}, not ${expected}; stderr: ${windows_err}")
  endif()
  set(checked_out "${windows_out}" PARENT_SCOPE)
  if(LINUX_SIM)
    run(linux "${folder}" "${LINUX_SIM}" check ${linux_arguments})
    string(REPLACE "${LINUX_PROGRAM}: " "${WINDOWS_PROGRAM}: " linux_err "${linux_err}")
    linux_paths(windows_out)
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
check("a file that is not text" 1 "program.exe" "program.exe")
check("a missing file" 2 "nowhere.ini" "nowhere.ini")
check("a missing file, as JSON" 2 "nowhere.ini|--json" "nowhere.ini|--json")
check("a folder that is not the game's" 1 "" "" "${bare}")
check("the same as JSON" 1 "--json" "--json" "${bare}")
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
