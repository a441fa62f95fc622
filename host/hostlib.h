// Our declarations of the eight functions the game's script host library exports.
// The host library is built with MSVC and exports them under their MSVC-decorated C++
// names, so the parameter types below are exactly the host's. GCC cannot bind a
// declaration to such a name itself: it hands an asm label to the assembler unquoted,
// and '?' is no symbol character there. So on Windows the functions are imported under
// plain C names, and the import library made from host/ScriptHookV.def maps each one to
// its decorated name in the host library's export table.
#pragma once

#include "host/platform.h"

// The host library's file, in the game's folder.
constexpr char HOST_LIBRARY_FILE_NAME[] = "ScriptHookV.dll";

using ScriptEntry = void (*)();
using KeyboardHandler = void (*)(unsigned long key, unsigned short repeats, unsigned char scanCode,
                                 int isExtended, int withAlt, int wasDownBefore, int isUpNow);

#if defined(_WIN32)
#define HOST_IMPORT extern "C" __declspec(dllimport)
#else
#define HOST_IMPORT
#endif

HOST_IMPORT void scriptRegister(HINSTANCE module, ScriptEntry script);
HOST_IMPORT void scriptUnregister(ScriptEntry script);
HOST_IMPORT void keyboardHandlerRegister(KeyboardHandler handler);
HOST_IMPORT void keyboardHandlerUnregister(KeyboardHandler handler);
HOST_IMPORT void scriptWait(unsigned long milliseconds);
HOST_IMPORT void nativeInit(unsigned long long hash);
HOST_IMPORT void nativePush64(unsigned long long value);
HOST_IMPORT unsigned long long* nativeCall();
