// What the tests of rolvanta-sim's commands share: the sample files, a folder of a
// test's own, and the program run in-process as it runs from a shell.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testkit/temp_folder.h"

namespace tooltest {

namespace fs = std::filesystem;

inline const std::string SOURCE_DIR = ROLVANTA_SOURCE_DIR;
inline const std::string SAMPLE_INI = ROLVANTA_SAMPLE_INI;
inline const std::string TOUR_SCRIPT = SOURCE_DIR + "/examples/tour.replay";

// The eight buttons on their usual keys.
inline constexpr char KEYS[] =
    "bActivate: 115\n"
    "bSelect: 13\n"
    "bBack: 8\n"
    "bUp: 38\n"
    "bDown: 40\n"
    "bLeft: 37\n"
    "bRight: 39\n"
    "bInto: 45\n";

struct TempDir : test::TempFolder {
    TempDir() : TempFolder("rolvanta-sim-test-") {}
};

struct Result {
    int exit;
    std::string out, err;
};

// rolvanta-sim with `words` as its arguments, the command's name first.
Result rolvantaSim(const std::vector<std::string>& words);

// How the real program runs: variables set ("NAME=value") or removed ("NAME") in its
// environment, and the most bytes a file it writes may hold (with SIGXFSZ ignored, a
// write past it fails with EFBIG as on a full disk).
struct ProcessOptions {
    std::vector<std::string> environment;
    long fileSizeLimit = -1;  // none
};

// The program built beside the tests (build/<preset>/rolvanta-sim) started with
// `words`, its standard output and error to the files named, the signals at their
// defaults (a test runner in the background may ignore SIGINT).
pid_t startRolvantaSim(const std::vector<std::string>& words, const ProcessOptions& options,
                       const std::string& outFile, const std::string& errFile);

// The program run to its end. A signal that ends it gives 128 + its number.
Result runRolvantaSim(const std::vector<std::string>& words, const ProcessOptions& options = {});

std::string contents(const std::string& path);

// The names in `dir`, sorted.
std::vector<std::string> filesIn(const std::string& dir);

}  // namespace tooltest
