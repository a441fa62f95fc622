// rolvanta-sim's commands on bad input, one table per command, run as the program
// itself: a clear message, the exit status of the README's table, and nothing left
// behind.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tool/tool_test.h"
#include "tools/script.h"

namespace {

using namespace tooltest;

// A good run of this script takes one picture, which the rows expect to be called menu.png, so a
// new snapshot name here means new expected messages there.
const std::string GOOD_SCRIPT = "tap F4\nwait 200\nsnapshot menu\n";
// Longer than a file system takes a name.
const std::string LONG_NAME(300, 'n');
// Bytes a file may hold in the rows that stand for a full disk: more than the list of
// files, less than a picture or two seconds of trace.
constexpr long SMALL_FILES = 4096;

// The files the cases name as {dir}/...
void makeInputs(const TempDir& dir) {
    // The tables know these files by name and by content, so a change to one of them can turn a
    // row's expected exit or message wrong.
    dir.file("Rolvanta.ini", KEYS);
    dir.file("good.replay", GOOD_SCRIPT);
    fs::create_directory(dir / "folder.replay");
    // Reading /dev/zero never comes to an end, so the program passes this row only if it stops by
    // itself once the script is over the limit.
    fs::create_symlink("/dev/zero", dir / "zero.replay");
    // These two lie on either side of the limit: exactly LONGEST_SCRIPT_BYTES must be taken and
    // run with exit 0, and one byte more must be refused.
    dir.file("at-limit.replay", std::string(tool::LONGEST_SCRIPT_BYTES, '#'));
    dir.file("over-limit.replay", std::string(tool::LONGEST_SCRIPT_BYTES + 1, '#'));
    // The length is given because a string made from the bare literal would end at the NUL, after
    // "ta". The 14 bytes are the 7 of the first line and the 7 of "ta\0p F4", so the last line has
    // no newline.
    dir.file("nul.replay", std::string("tap F4\nta\0p F4\n", 14));
    // The three bytes are the UTF-8 byte order mark, which must not become part of the first
    // action's name.
    dir.file("bom.replay", "\xEF\xBB\xBF" + GOOD_SCRIPT);
    dir.file("a-file", "");
    fs::create_directory(dir / "others");
    // A file that stands for the user's own: naming its folder as --out must be refused, and the
    // test looks for it again after each case.
    dir.file("others/notes.txt", "mine");
    fs::create_directory(dir / "ini-folder");
    // Nothing ever writes to this FIFO. A plain open for reading waits for a writer, so a program
    // that opened it without looking at its kind first would hang.
    mkfifo((dir / "f.fifo").c_str(), 0600);
    fs::create_directory(dir / "tmp");
    dir.file("long-name.replay", "tap F4\nsnapshot " + LONG_NAME + "\n");
    dir.file("long.replay", "tap F4\nwait 2000\n");
    // 11 waits of 60000 ms make 660 s, the figure that the row PastTheTimeLimit expects in the
    // message, against a limit of 600 s.
    std::string minutes;
    for (int i = 0; i < 11; ++i) minutes += "wait 60000\n";
    dir.file("minutes.replay", minutes);
}

// Works on its own copy of the text and puts the folder's path wherever {dir} stands, so that the
// tables can be written before any folder exists.
std::string expanded(std::string text, const TempDir& dir) {
    // Each turn searches from the start again and ends when no {dir} is left, so the path put in
    // must not hold {dir} itself. The 5 below is the length of that mark.
    for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;)
        text.replace(at, 5, dir.path().string());
    return text;
}

// One run of the program and what it must answer. The rows are built at program start, before the
// test makes its folder, so words and firstLine both keep {dir} until the test expands them.
struct InputCase {
    const char* name;
    std::vector<std::string> words;  // {dir}/ is the folder of makeInputs
    int exit;
    std::string firstLine;    // of stderr, or of stdout when the exit is 0
    long fileSizeLimit = -1;  // none
};

// GoogleTest finds this by the argument's namespace and prints the row's name with it. Without it
// a failure would show the row as raw bytes.
void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

// The tables below use this and LONG_NAME while they are being initialised, which goes from top to
// bottom within a file, so both must stay above them.
const std::vector<std::string> WITH_INI = {"--ini", "{dir}/Rolvanta.ini", "--out", "{dir}/out"};

// A replay of `script` with the settings of makeInputs into {dir}/out, `more` after.
std::vector<std::string> replayOf(const std::string& script, std::vector<std::string> more = {}) {
    // The extra words come last, so a row may give an option a second time: OutIsAFile passes
    // --out {dir}/out and then --out {dir}/a-file, and expects the later one to count. Rows that
    // need another --ini spell out all their words instead.
    std::vector<std::string> words = {"replay", script};
    words.insert(words.end(), WITH_INI.begin(), WITH_INI.end());
    words.insert(words.end(), more.begin(), more.end());
    return words;
}

// Exit 2 stands here for a command line that is wrong in itself, exit 1 for files that cannot be
// used and runs that fail. The two rows with SMALL_FILES are set up so that only one file can be
// the one that fails: PictureCutShort turns the trace off, and the script of TraceCutShort takes
// no snapshot.
const InputCase REPLAY_CASES[] = {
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
    {"ScriptIsAFifo", replayOf("{dir}/f.fifo"), 1,
     "rolvanta-sim replay: cannot read replay script {dir}/f.fifo: it is not a file or a device"},
    {"IniIsAFifo",
     {"replay", "{dir}/good.replay", "--ini", "{dir}/f.fifo", "--out", "{dir}/out"},
     1,
     "rolvanta-sim replay: cannot read settings file {dir}/f.fifo: it is not a file or a device"},
    {"IniEmpty",
     {"replay", "{dir}/good.replay", "--ini", "", "--out", "{dir}/out"},
     2,
     "rolvanta-sim replay: --ini needs a file's name, not an empty one"},
    {"UnknownShortOption", {"replay", "-x"}, 2, "rolvanta-sim replay: unexpected argument '-x'"},
    {"NoTraceWithTraceLimit", replayOf("{dir}/good.replay", {"--no-trace", "--trace-limit", "2"}),
     2, "rolvanta-sim replay: --trace-limit and --no-trace are alternatives: give one of them"},
    {"Help",
     {"replay", "{dir}/good.replay", "--help"},
     0,
     "usage: rolvanta-sim replay SCRIPT [--ini FILE] [--out DIR] [--size WxH]"},
    {"SnapshotNameTooLong", replayOf("{dir}/long-name.replay"), 1,
     "rolvanta-sim replay: cannot write {dir}/out/" + LONG_NAME + ".png: File name too long"},
    {"PictureCutShort", replayOf("{dir}/good.replay", {"--no-trace"}), 1,
     "rolvanta-sim replay: cannot write {dir}/out/menu.png: File too large", SMALL_FILES},
    {"TraceCutShort", replayOf("{dir}/long.replay"), 1,
     "rolvanta-sim replay: cannot write {dir}/out/trace.txt: File too large", SMALL_FILES},
    {"PastTheTimeLimit", replayOf("{dir}/minutes.replay"), 1,
     "rolvanta-sim replay: replay script {dir}/minutes.replay runs for 660 s of simulated time, "
     "more than the limit of 600 s; --time-limit SECONDS allows up to 86400"},
    {"TimeLimitZero", replayOf("{dir}/good.replay", {"--time-limit", "0"}), 2,
     "rolvanta-sim replay: --time-limit needs whole seconds from 1 to 86400, not '0'"},
};

// A settings file that cannot be read gives exit 2 here, where replay gives 1 for the same FIFO.
// With --json the message is still expected as the same plain line on stderr.
const InputCase CHECK_CASES[] = {
    {"Fifo",
     {"check", "{dir}/f.fifo"},
     2,
     "rolvanta-sim check: cannot read {dir}/f.fifo: it is not a file or a device"},
    {"FifoJson",
     {"check", "--json", "{dir}/f.fifo"},
     2,
     "rolvanta-sim check: cannot read {dir}/f.fifo: it is not a file or a device"},
    {"NameEmpty",
     {"check", ""},
     2,
     "rolvanta-sim check: cannot read the settings file: its name is empty"},
    {"Directory",
     {"check", "{dir}/ini-folder"},
     2,
     "rolvanta-sim check: cannot read {dir}/ini-folder: it is a directory"},
    {"UnknownShortOption", {"check", "-x"}, 2, "rolvanta-sim check: unexpected argument '-x'"},
    {"Help", {"check", "--help"}, 0, "usage: rolvanta-sim check [FILE | --ini FILE] [--json]"},
};

// The first row names a settings file that is missing and still expects the message about the
// display. The two rows with exit 2 also run without a display, so a wrong command line has to be
// reported before the display is missed.
const InputCase PLAY_CASES[] = {
    {"WithoutDisplayOrIni",
     {"play", "--ini", "{dir}/missing.ini"},
     3,
     "rolvanta-sim play: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is "
     "set); "
     "'rolvanta-sim replay SCRIPT' makes pictures without one"},
    {"IniEmpty",
     {"play", "--ini", ""},
     2,
     "rolvanta-sim play: --ini needs a file's name, not an empty one"},
    {"UnknownShortOption", {"play", "-x"}, 2, "rolvanta-sim play: unexpected argument '-x'"},
    {"Help", {"play", "--help"}, 0, "usage: rolvanta-sim play [--ini FILE] [--size WxH]"},
};

// Holds no state of its own; it lets the three tables share the one test body below.
class BadInputTest : public ::testing::TestWithParam<InputCase> {};

// A clear message and the exit status of the README's table; nothing left in the
// temporary directory, and nothing written when the run fails.
TEST_P(BadInputTest, SaysWhatIsWrongAndLeavesNothingBehind) {
    const InputCase& c = GetParam();
    // Each case needs a new folder, since create_symlink in makeInputs throws when the link is
    // already there.
    const TempDir dir;
    makeInputs(dir);
    const std::string tmp = dir / "tmp";
    std::vector<std::string> words;
    for (const std::string& word : c.words) words.push_back(expanded(word, dir));

    // Both display variables are named, without a value, because the row WithoutDisplayOrIni can
    // pass only if neither reaches the program, even when the tests run on a desktop.
    const Result result =
        runRolvantaSim(words, {{"TMPDIR=" + tmp, "DISPLAY", "WAYLAND_DISPLAY"}, c.fileSizeLimit});
    EXPECT_EQ(result.exit, c.exit) << result.err;
    // A run that succeeds answers on stdout, one that fails on stderr. Only the first line is
    // compared, so the usage text may go on below it; text without a newline is compared whole.
    const std::string& shown = c.exit == 0 ? result.out : result.err;
    EXPECT_EQ(shown.substr(0, shown.find('\n')), expanded(c.firstLine, dir)) << shown;
    // Only exit 1 is held to a single line. For exits 2 and 3 whatever follows the first line is
    // left open.
    if (c.exit == 1) {
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << "one line";
    }
    // Checked for runs that succeed too: the folder given as TMPDIR must be empty again after
    // either.
    EXPECT_EQ(filesIn(tmp), std::vector<std::string>{});
    // This also covers runs that fail late, at writing a file, such as PictureCutShort: the output
    // folder must be gone as well as the files in it.
    if (c.exit != 0) {
        EXPECT_FALSE(fs::exists(dir / "out"));
    }
    EXPECT_TRUE(fs::exists(dir / "others/notes.txt"));
}

// The name becomes the last part of the test's name, so it must be letters and digits only and
// occur once in its table. Help can stand in all three tables because the prefixes Replay, Check
// and Play keep them apart.
const auto CASE_NAME = [](const auto& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Replay, BadInputTest, ::testing::ValuesIn(REPLAY_CASES), CASE_NAME);
INSTANTIATE_TEST_SUITE_P(Check, BadInputTest, ::testing::ValuesIn(CHECK_CASES), CASE_NAME);
INSTANTIATE_TEST_SUITE_P(Play, BadInputTest, ::testing::ValuesIn(PLAY_CASES), CASE_NAME);

// A file system of its own while the object lives, mounted where root may mount.
class SmallDisk {
public:
    // A mount that fails, as it does without the right to mount, is no error here: the object is
    // still made, and mounted() and why() tell the caller.
    SmallDisk(const std::string& where, const char* size) : where_(where) {
        fs::create_directory(where);
        const std::string options = std::string("size=") + size;
        mounted_ = mount("tmpfs", where.c_str(), "tmpfs", 0, options.c_str()) == 0;
        // errno is turned into text at once, before another call can change it.
        if (!mounted_) why_ = std::strerror(errno);
    }
    ~SmallDisk() {
        // Unmounts only what this object mounted; after a failed mount there is nothing of its own
        // at that path.
        if (mounted_) umount(where_.c_str());
    }
    // A copy would unmount the same folder a second time.
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }

private:
    std::string where_;
    bool mounted_ = false;
    std::string why_;
};

// A replay onto a full disk says which file failed and why, and leaves none of its files.
TEST(FullDisk, ReplayWritesAllItsFilesOrNone) {
    const TempDir dir;
    makeInputs(dir);
    // Declared after dir, so it is destroyed first and the file system is unmounted before dir
    // goes. The order of the two must stay.
    const SmallDisk disk(dir / "disk", "64k");
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here: " << disk.why();
    // The script and the settings lie in dir, outside the small disk, so the 64k are there for the
    // output alone. In the TMPDIR entry the / binds before the +, so the path is joined first and
    // the prefix put before it.
    const Result result =
        runRolvantaSim({"replay", dir.file("full.replay", "tap F4\nwait 2000\nsnapshot menu\n"),
                        "--ini", dir / "Rolvanta.ini", "--out", dir / "disk/out"},
                       {{"TMPDIR=" + dir / "tmp"}});
    const std::string firstLine = result.err.substr(0, result.err.find('\n'));
    // Which file meets the full disk first is left open: only the start of the message, up to the
    // file's name, and its end are compared.
    const std::string words = expanded("rolvanta-sim replay: cannot write {dir}/disk/out/", dir);
    EXPECT_EQ(result.exit, 1) << result.err;
    EXPECT_EQ(firstLine.rfind(words, 0), 0u) << firstLine;
    EXPECT_TRUE(firstLine.ends_with(": No space left on device")) << firstLine;
    // This must happen while the disk is still mounted. Once unmounted, the path would show the
    // empty folder underneath, and the check would pass whatever the run had left.
    EXPECT_EQ(filesIn(dir / "disk"), std::vector<std::string>{});
}

// Each exit status's meaning as `rolvanta-sim --help` gives it, its lines joined.
std::map<int, std::string> helpStatuses() {
    std::map<int, std::string> statuses;
    const std::string help = rolvantaSim({"--help"}).out;
    const std::string heading = "exit status:\n";
    // Reading starts just after the heading, so numbers in the help text above it are not taken
    // for statuses.
    std::istringstream in(help.substr(help.find(heading) + heading.size()));
    static const std::regex STATUS("^  ([0-9]+) +(.*)$"), MORE("^ +(.*)$");
    // Stays below 0 until a status has been found, so an indented line before the first one is not
    // joined to anything.
    int last = -1;
    std::smatch match;
    for (std::string line; std::getline(in, line);) {
        // STATUS must be tried before MORE, since a status line is indented too and would fit
        // both. A line "  3  no" followed by "     display" gives statuses[3] = "no display", the
        // indent replaced by one space.
        if (std::regex_match(line, match, STATUS)) {
            last = std::stoi(match[1]);
            statuses[last] = match[2];
        } else if (last >= 0 && std::regex_match(line, match, MORE)) {
            statuses[last] += " " + match[1].str();
        }
    }
    return statuses;
}

// The README's table of exit statuses says what the program's help says, each meaning
// word for word, code marks aside, before what the README adds in parentheses.
TEST(ExitStatuses, TheReadmesTableIsTheHelps) {
    std::map<int, std::string> readme;
    std::istringstream in(contents(SOURCE_DIR + "/README.md"));
    // Heading and divider rows do not fit, having no number in the first cell. Any table of the
    // README whose first cells are numbers does fit, so another such table would add its rows to
    // the map.
    static const std::regex ROW("^\\| ([0-9]+) \\| (.*) \\|$");
    std::smatch match;
    for (std::string line; std::getline(in, line);) {
        if (!std::regex_match(line, match, ROW)) continue;
        std::string meaning = match[2];
        meaning.erase(std::remove(meaning.begin(), meaning.end(), '`'), meaning.end());
        readme[std::stoi(match[1])] = meaning;
    }
    const std::map<int, std::string> help = helpStatuses();
    // Without this, a help text that gave no statuses and a README that gave no rows would agree
    // with each other and pass.
    ASSERT_FALSE(help.empty());
    ASSERT_EQ(readme.size(), help.size());
    for (const auto& [status, meaning] : help) {
        SCOPED_TRACE(status);
        // For a status the README lacks, [] adds an empty text, which then fails the comparison
        // below. Together with the equal sizes this shows that both hold the same statuses.
        const std::string& said = readme[status];
        ASSERT_TRUE(said.starts_with(meaning)) << "README: " << said << "\nhelp: " << meaning;
        // What is left after the help's words must be nothing or start a parenthesis. If the help
        // says "bad input", then "bad input (see below)" passes and "bad inputs" fails, its rest
        // being "s".
        const std::string rest = said.substr(meaning.size());
        EXPECT_TRUE(rest.empty() || rest.starts_with(" (")) << rest;
    }
}

}  // namespace
