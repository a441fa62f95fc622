/*
 * Writes one prefixed, printf-formatted line to stderr, then ends the process.
 */
#include "sim/fail.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace sim {

void fail(const char* format, ...) {
    std::fputs("simulated host: ", stderr);
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fputc('\n', stderr);
    // Must not return: the declaration is [[noreturn]], so returning would be undefined behaviour.
    std::abort();
}

}  // namespace sim
