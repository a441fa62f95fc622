// What the system takes from the operating system: the DLL entry point's types,
// GetTickCount and the files of the game's working directory. On Windows they come from
// <windows.h> and that directory; everywhere else the simulated host supplies
// GetTickCount and where each file of the game stands, and these few types stand in for
// the Windows ones.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
// MinGW's C++ runtime headers define it already.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
using BOOL = int;
using DWORD = std::uint32_t;
using LPVOID = void*;
#define WINAPI
#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3
#define TRUE 1
DWORD GetTickCount();
// Where the simulated game keeps the file its working directory holds as `name`: the
// path the simulated host was given for it, or else `name` in the process's working
// directory.
const char* simulatedFilePath(const char* name);
#endif
