// What the tests of rolvanta-sim's commands share: the sample files, a folder of a
// test's own, and the program run in-process as it runs from a shell.
#pragma once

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

std::string contents(const std::string& path);

// The names in `dir`, sorted.
std::vector<std::string> filesIn(const std::string& dir);

// TMPDIR names a folder of the test's own while the object lives, so that the tool's
// temporary folders can be seen.
class OwnTmpdir {
public:
    OwnTmpdir();
    ~OwnTmpdir();
    const std::string& path() const { return path_; }

private:
    TempDir dir_;
    std::string path_;
    std::string previous_;
    bool hadPrevious_;
};

}  // namespace tooltest
