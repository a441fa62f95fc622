# Starts or stops the Wine prefix of the Windows suite, named by WINEPREFIX.
#   cmake -DWINE=... -DWINESERVER=... -DLOG=... -DACTION=start|stop -P wine_prefix.cmake
# Should the suite be stopped before its cleanup, the server quits by itself once no
# Wine process has run for this long.
set(SERVER_PERSISTENCE_SECONDS 60)
if(NOT WINE OR NOT WINESERVER)
  message(FATAL_ERROR "wine64 or wineserver not found: install the wine64 package")
endif()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed: ${result}")
  endif()
endfunction()

if(ACTION STREQUAL "start")
  # A server left behind by a run that was stopped early would make the wait below
  # last as long as its persistence.
  execute_process(COMMAND ${WINESERVER} --kill ERROR_QUIET)
  # The first start creates the prefix, which takes seconds; later starts update it.
  # Waiting for the server to quit makes sure all of it is on disk.
  run(${WINE} wineboot --init)
  run(${WINESERVER} -w)
  # Then a server and the prefix's system processes for the scenarios. Started here,
  # with their output going to a log, they outlive the scenarios without holding a
  # scenario's output open: ctest would wait for that as long as the server lives.
  run(${WINESERVER} --persistent=${SERVER_PERSISTENCE_SECONDS} OUTPUT_FILE ${LOG} ERROR_FILE ${LOG})
  run(${WINE} wineboot OUTPUT_FILE ${LOG} ERROR_FILE ${LOG})
elseif(ACTION STREQUAL "stop")
  # Fails only when the server has quit already, which is the state wanted.
  execute_process(COMMAND ${WINESERVER} --kill ERROR_QUIET)
else()
  message(FATAL_ERROR "ACTION must be start or stop, not '${ACTION}'")
endif()
