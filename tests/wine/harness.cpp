/*
 * Counts the checks of the whole process and prints each failure as it happens; stop records a
 * failure, then throws to end the scenario.
 */
#include "tests/wine/harness.h"

#include <cstdio>

namespace wine {

static int run = 0;
static int failed = 0;

bool check(bool passed, const std::string& what, const char* file, int line) {
    ++run;
    if (!passed) {
        ++failed;
        std::printf("%s:%d: check failed: %s\n", file, line, what.c_str());
        // Flushed so that the message survives a crash.
        std::fflush(stdout);
    }
    return passed;
}

void stop(const std::string& what, const char* file, int line) {
    check(false, what, file, line);
    throw ScenarioStopped{};
}

int checksRun() { return run; }
int checksFailed() { return failed; }

}  // namespace wine
