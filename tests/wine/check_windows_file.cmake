# Checks a Windows file of ours as objdump -p prints its headers and import and export
# tables: a 64-bit image that imports from the system and C runtime DLLs only (the C++
# runtime is linked in). The plug-in file, KIND=plugin, also imports exactly the host
# library's eight functions, and exports nothing; the checker, KIND=checker, is a console
# program.
#   cmake -DOBJDUMP=... -DFILE=Rolvanta.asi -DKIND=plugin -P check_windows_file.cmake
#   cmake -DOBJDUMP=... -DFILE=rolvanta-check.exe -DKIND=checker -P check_windows_file.cmake
set(SYSTEM_LIBRARY "^(KERNEL32\\.dll|msvcrt\\.dll|api-ms-win-crt-[a-z0-9-]+\\.dll)$")
set(HOST_LIBRARY ScriptHookV.dll)
set(HOST_FUNCTIONS
  "?scriptRegister@@YAXPEAUHINSTANCE__@@P6AXXZ@Z"
  "?scriptUnregister@@YAXP6AXXZ@Z"
  "?keyboardHandlerRegister@@YAXP6AXKGEHHHH@Z@Z"
  "?keyboardHandlerUnregister@@YAXP6AXKGEHHHH@Z@Z"
  "?scriptWait@@YAXK@Z"
  "?nativeInit@@YAX_K@Z"
  "?nativePush64@@YAX_K@Z"
  "?nativeCall@@YAPEA_KXZ")

if(NOT KIND MATCHES "^(plugin|checker)$")
  message(FATAL_ERROR "KIND must be plugin or checker, not '${KIND}'")
endif()

execute_process(COMMAND ${OBJDUMP} -p ${FILE} OUTPUT_VARIABLE dump RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${FILE} failed: ${result}")
endif()

set(problems "")
# ld gives every DLL an export directory; the plug-in's must list no function.
if(KIND STREQUAL "plugin" AND dump MATCHES "Number in:[ \t]*\n[ \t]*Export Address Table[ \t]+0*[1-9a-f]")
  string(APPEND problems "  it exports functions\n")
endif()
if(NOT dump MATCHES "Magic[ \t]+020b")
  string(APPEND problems "  it is not a 64-bit image\n")
endif()
if(KIND STREQUAL "checker" AND NOT dump MATCHES "Subsystem[ \t]+0*3[ \t]+\\(Windows CUI\\)")
  string(APPEND problems "  it is not a console program\n")
endif()

string(REPLACE "\n" ";" lines "${dump}")
set(library "")
set(imports "")
set(host_imports "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[ \t]*DLL Name: (.+)$")
    set(library "${CMAKE_MATCH_1}")
    list(APPEND imports "${library}")
    if(NOT library MATCHES "${SYSTEM_LIBRARY}" AND NOT (KIND STREQUAL "plugin" AND library STREQUAL HOST_LIBRARY))
      string(APPEND problems "  it imports from ${library}\n")
    endif()
  elseif(line MATCHES "^[ \t]*$")
    set(library "")
  elseif(library STREQUAL HOST_LIBRARY AND line MATCHES "^\t[0-9a-f]+\t +[0-9]+  (.+)$")
    list(APPEND host_imports "${CMAKE_MATCH_1}")
  elseif(library STREQUAL "KERNEL32.dll" AND line MATCHES "  GetTickCount$")
    set(tick_count_imported TRUE)
  endif()
endforeach()

if(KIND STREQUAL "plugin")
  list(SORT host_imports)
  set(expected ${HOST_FUNCTIONS})
  list(SORT expected)
  if(NOT host_imports STREQUAL expected)
    string(APPEND problems "  from ${HOST_LIBRARY} it imports [${host_imports}], not [${expected}]\n")
  endif()
  if(NOT tick_count_imported)
    string(APPEND problems "  it does not import GetTickCount from KERNEL32.dll\n")
  endif()
endif()
if(problems)
  message(FATAL_ERROR "${FILE}:\n${problems}")
endif()
message(STATUS "${FILE} imports from ${imports} only")
