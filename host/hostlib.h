// Our declarations of the eight functions the game's script host library exports.
// The host library is built with MSVC and exports them under their C++ names, so the
// parameter types below are exactly the host's; on Windows each declaration is bound
// to the MSVC-decorated export name, since MinGW would otherwise mangle it its own way.
#pragma once

#include "host/platform.h"

using ScriptEntry = void (*)();
using KeyboardHandler = void (*)(unsigned long key, unsigned short repeats, unsigned char scanCode,
                                 int isExtended, int withAlt, int wasDownBefore, int isUpNow);

#if defined(_WIN32)
#define HOST_EXPORT(decorated) __declspec(dllimport) __asm__(decorated)
#else
#define HOST_EXPORT(decorated)
#endif

void scriptRegister(HINSTANCE module, ScriptEntry script)
    HOST_EXPORT("?scriptRegister@@YAXPEAUHINSTANCE__@@P6AXXZ@Z");
void scriptUnregister(ScriptEntry script) HOST_EXPORT("?scriptUnregister@@YAXP6AXXZ@Z");
void keyboardHandlerRegister(KeyboardHandler handler)
    HOST_EXPORT("?keyboardHandlerRegister@@YAXP6AXKGEHHHH@Z@Z");
void keyboardHandlerUnregister(KeyboardHandler handler)
    HOST_EXPORT("?keyboardHandlerUnregister@@YAXP6AXKGEHHHH@Z@Z");
void scriptWait(unsigned long milliseconds) HOST_EXPORT("?scriptWait@@YAXK@Z");
void nativeInit(unsigned long long hash) HOST_EXPORT("?nativeInit@@YAX_K@Z");
void nativePush64(unsigned long long value) HOST_EXPORT("?nativePush64@@YAX_K@Z");
unsigned long long* nativeCall() HOST_EXPORT("?nativeCall@@YAPEA_KXZ");
