// Where the host enters the plug-in: the DLL entry point and the script entry.
#pragma once

#include "host/platform.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved);
void ScriptMain();
[[noreturn]] void runScript();
