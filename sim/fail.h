// A fault the simulated host cannot answer is loud: a message and an abort, never a
// silent zero that a test might take for a right answer.
#pragma once

#include <cstdio>

// MinGW's C++ headers switch its printf family to the standard's formats (%zu and all),
// and name the matching format check in a macro of their own.
#if defined(__MINGW32__)
#define SIM_PRINTF_FORMAT __MINGW_PRINTF_FORMAT
#else
#define SIM_PRINTF_FORMAT printf
#endif

namespace sim {

[[noreturn]] void fail(const char* format, ...) __attribute__((format(SIM_PRINTF_FORMAT, 1, 2)));

}  // namespace sim
