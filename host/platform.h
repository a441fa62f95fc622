// What the system takes from the operating system: the DLL entry point's types and
// GetTickCount. On Windows both come from <windows.h>; everywhere else the simulated
// host supplies GetTickCount and these few types stand in for the Windows ones.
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
#endif
