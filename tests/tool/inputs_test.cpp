// rolvanta-sim's commands on bad input: a clear message, the exit status of the
// README's table, and nothing left behind.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/tool/tool_test.h"
#include "tools/script.h"

namespace {

using namespace tooltest;

const std::string GOOD_SCRIPT = "tap F4\nwait 200\nsnapshot menu\n";

// The files the cases name as {dir}/...
void makeInputs(const TempDir& dir) {
    dir.file("Rolvanta.ini", KEYS);
    dir.file("good.replay", GOOD_SCRIPT);
    fs::create_directory(dir / "folder.replay");
    fs::create_symlink("/dev/zero", dir / "zero.replay");
    dir.file("at-limit.replay", std::string(tool::LONGEST_SCRIPT_BYTES, '#'));
    dir.file("over-limit.replay", std::string(tool::LONGEST_SCRIPT_BYTES + 1, '#'));
    dir.file("nul.replay", std::string("tap F4\nta\0p F4\n", 14));
    dir.file("bom.replay", "\xEF\xBB\xBF" + GOOD_SCRIPT);
    dir.file("a-file", "");
    fs::create_directory(dir / "others");
    dir.file("others/notes.txt", "mine");
    fs::create_directory(dir / "ini-folder");
}

std::string expanded(std::string text, const TempDir& dir) {
    for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;)
        text.replace(at, 5, dir.path().string());
    return text;
}

struct InputCase {
    const char* name;
    std::vector<std::string> words;  // {dir}/ is the folder of makeInputs
    int exit;
    std::string firstLine;  // of stderr, or of stdout when the exit is 0
    const char* tmpdir = nullptr;
};

void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

const std::vector<std::string> WITH_INI = {"--ini", "{dir}/Rolvanta.ini", "--out", "{dir}/out"};

std::vector<std::string> replayOf(const std::string& script, std::vector<std::string> more = {}) {
    std::vector<std::string> words = {"replay", script};
    words.insert(words.end(), WITH_INI.begin(), WITH_INI.end());
    words.insert(words.end(), more.begin(), more.end());
    return words;
}

const InputCase INPUT_CASES[] = {
    {"ScriptIsADirectory", replayOf("{dir}/folder.replay"), 1,
     "rolvanta-sim replay: cannot read replay script {dir}/folder.replay: it is a directory"},
    {"ScriptNeverEnds", replayOf("{dir}/zero.replay"), 1,
     "rolvanta-sim replay: replay script {dir}/zero.replay is longer than 1 MiB, the most a script "
     "may hold"},
    {"ScriptOneByteTooLong", replayOf("{dir}/over-limit.replay"), 1,
     "rolvanta-sim replay: replay script {dir}/over-limit.replay is longer than 1 MiB, the most a "
     "script may hold"},
    {"ScriptAtTheLimit", replayOf("{dir}/at-limit.replay"), 0,
     "replay of {dir}/at-limit.replay with {dir}/Rolvanta.ini"},
    {"ScriptMissing", replayOf("{dir}/missing.replay"), 1,
     "rolvanta-sim replay: cannot read replay script {dir}/missing.replay: No such file or "
     "directory"},
    {"NulByte", replayOf("{dir}/nul.replay"), 1,
     "rolvanta-sim replay: {dir}/nul.replay:2: unknown action 'ta\\x00p' (use press, release, tap, "
     "wait or snapshot)"},
    {"ByteOrderMark", replayOf("{dir}/bom.replay"), 0,
     "replay of {dir}/bom.replay with {dir}/Rolvanta.ini"},
    {"OutEmpty", replayOf("{dir}/good.replay", {"--out", ""}), 2,
     "rolvanta-sim replay: --out needs a folder's name, not an empty one"},
    {"OutIsAFile", replayOf("{dir}/good.replay", {"--out", "{dir}/a-file"}), 1,
     "rolvanta-sim replay: --out {dir}/a-file is a file, not a folder"},
    {"OutUnderAFile", replayOf("{dir}/good.replay", {"--out", "{dir}/a-file/out"}), 1,
     "rolvanta-sim replay: cannot make the --out folder {dir}/a-file/out: Not a directory"},
    {"OutHoldsOtherFiles", replayOf("{dir}/good.replay", {"--out", "{dir}/others"}), 1,
     "rolvanta-sim replay: --out folder {dir}/others holds files that replay did not write, such "
     "as 'notes.txt': "
     "name a new or empty folder"},
    {"TraceLimitZero", replayOf("{dir}/good.replay", {"--trace-limit", "0"}), 2,
     "rolvanta-sim replay: --trace-limit needs whole MiB from 1 to 4096, not '0'"},
    {"TraceLimitNoValue", replayOf("{dir}/good.replay", {"--trace-limit"}), 2,
     "rolvanta-sim replay: --trace-limit needs a value"},
    {"IniIsADirectory",
     {"replay", "{dir}/good.replay", "--ini", "{dir}/ini-folder", "--out", "{dir}/out"},
     1,
     "rolvanta-sim replay: cannot read settings file {dir}/ini-folder: it is a directory"},
    {"TmpdirIsAFile", replayOf("{dir}/good.replay"), 1,
     "rolvanta-sim replay: cannot use the temporary directory TMPDIR={dir}/a-file: Not a directory",
     "{dir}/a-file"},
    {"PlayWithoutDisplayOrIni",
     {"play", "--ini", "{dir}/missing.ini"},
     3,
     "rolvanta-sim play: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is "
     "set); "
     "'rolvanta-sim replay SCRIPT' makes pictures without one"},
};

class BadInputTest : public ::testing::TestWithParam<InputCase> {};

// A clear message and the exit status of the README's table; nothing left in the
// temporary directory, and nothing written when the run fails.
TEST_P(BadInputTest, SaysWhatIsWrongAndLeavesNothingBehind) {
    const InputCase& c = GetParam();
    const TempDir dir;
    makeInputs(dir);
    const OwnTmpdir tmp;
    if (c.tmpdir != nullptr) setenv("TMPDIR", expanded(c.tmpdir, dir).c_str(), 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    std::vector<std::string> words;
    for (const std::string& word : c.words) words.push_back(expanded(word, dir));

    const Result result = rolvantaSim(words);
    EXPECT_EQ(result.exit, c.exit) << result.err;
    const std::string& shown = c.exit == 0 ? result.out : result.err;
    EXPECT_EQ(shown.substr(0, shown.find('\n')), expanded(c.firstLine, dir)) << shown;
    if (c.exit == 1) {
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << "one line";
    }
    EXPECT_EQ(filesIn(tmp.path()), std::vector<std::string>{});
    if (c.exit != 0) {
        EXPECT_FALSE(fs::exists(dir / "out"));
    }
    EXPECT_TRUE(fs::exists(dir / "others/notes.txt"));
}

INSTANTIATE_TEST_SUITE_P(Inputs, BadInputTest, ::testing::ValuesIn(INPUT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
