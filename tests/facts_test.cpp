// The facts blocks of the players' texts: filling them from the tables, the markers
// out of place, the sample they take the keys from, the keys their tables list, and
// rolvanta-facts on inputs that cannot serve and on a write that fails.
#include "tools/facts.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/keyboard.h"
#include "menu/categories.h"
#include "sim/host.h"
#include "testkit/temp_folder.h"
#include "toolkit/arguments.h"
#include "toolkit/keys.h"
#include "toolkit/text.h"
#include "tools/facts_command.h"
#include "vehicles/spawn.h"

namespace {

std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

SettingsSnapshot sampleSettings() {
    SettingsSnapshot sample;
    EXPECT_EQ(tool::readSample(contentsOf(SAMPLE_INI), sample), "");
    return sample;
}

// The blocks these tests fill state nothing measured.
tool::FactSources sources() { return {sampleSettings(), {}}; }

std::string limitsBlock() {
    return tool::fillFacts("<!-- facts: limits -->\n<!-- /facts -->\n", tool::TextFormat::Plain,
                           sources())
        .text;
}

TEST(Facts, AStaleBlockIsFilledAndNamed) {
    const tool::FilledText filled =
        tool::fillFacts("intro\n<!-- facts: limits -->\n- old words\n<!-- /facts -->\nend",
                        tool::TextFormat::Plain, sources());
    ASSERT_EQ(filled.error, "");
    ASSERT_EQ(filled.stale.size(), 1u);
    EXPECT_EQ(filled.stale[0].name, "limits");
    EXPECT_EQ(filled.stale[0].line, 2);
    EXPECT_EQ(filled.text, "intro\n" + limitsBlock() + "end");
    const std::string said = tool::describeStale(filled.stale[0]);
    EXPECT_NE(said.find("block 'limits' of line 2"), std::string::npos) << said;
    EXPECT_NE(said.find("  -- old words\n"), std::string::npos) << said;
    EXPECT_NE(said.find("  +- The plug-in reads at most the first 64 KiB"), std::string::npos)
        << said;
}

TEST(Facts, AFilledTextStaysAsItIs) {
    const std::string text = "# Title\n\n" + limitsBlock() + "\nmore\n";
    const tool::FilledText filled = tool::fillFacts(text, tool::TextFormat::Plain, sources());
    EXPECT_EQ(filled.error, "");
    EXPECT_TRUE(filled.stale.empty());
    EXPECT_EQ(filled.text, text);
}

TEST(Facts, MarkersOutOfPlaceAreRefusedWithTheirLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"a\n<!-- facts: colours -->\n<!-- /facts -->\n", "line 2: no block is named 'colours'"},
        {"a\nb\n<!-- /facts -->\n", "line 3: '<!-- /facts -->' ends no block"},
        {"<!-- facts: keys -->\nx\n", "line 1: block 'keys' has no end line"},
        {"<!-- facts: keys -->\n<!-- facts: order -->\n<!-- /facts -->\n",
         "line 2: a block starts inside block 'keys' of line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const tool::FilledText filled =
            tool::fillFacts(c.text, tool::TextFormat::Markdown, sources());
        EXPECT_EQ(filled.error, c.error);
        EXPECT_EQ(filled.text, c.text);
        EXPECT_TRUE(filled.stale.empty());
    }
}

TEST(Facts, TheSampleMustBindEveryButtonAndNameTheFirstFavourite) {
    SettingsSnapshot sample = sampleSettings();
    EXPECT_EQ(sample.bindings.keys[KEY_ACTIVATE], 115);
    EXPECT_EQ(sample.favorites[0], "ADDER");
    SettingsSnapshot partial;
    EXPECT_EQ(tool::readSample("bActivate: 115\r\nModel_1_FoV=ADDER\r\n", partial),
              "the sample gives bSelect no key");
    SettingsSnapshot noFavorite;
    EXPECT_EQ(tool::readSample("bActivate:1\nbSelect:1\nbBack:1\nbUp:1\nbDown:1\nbLeft:1\n"
                               "bRight:1\nbInto:1\n",
                               noFavorite),
              "the sample gives Model_1_FoV no name");
}

// The words of every count, size, time and turn the tables can give: the texts' counts
// run from one (a second) to fifteen (favourites) and on to the catalogue's hundreds.
TEST(Facts, NumbersAreWordedAsTheTextsWordThem) {
    struct Case {
        int count;
        const char* words;
    };
    const Case counts[] = {{0, "zero"},      {1, "one"},      {5, "five"},    {8, "eight"},
                           {13, "thirteen"}, {15, "fifteen"}, {20, "twenty"}, {21, "21"},
                           {343, "343"},     {-1, "-1"}};
    for (const Case& c : counts) EXPECT_EQ(tool::numberWords(c.count), c.words) << c.count;

    struct Duration {
        std::uint32_t ms;
        const char* words;
    };
    const Duration durations[] = {{500, "half a second"}, {1000, "one second"},
                                  {2000, "two seconds"},  {150, "150 ms"},
                                  {1500, "1500 ms"},      {0, "0 ms"}};
    for (const Duration& d : durations) EXPECT_EQ(tool::durationWords(d.ms), d.words) << d.ms;

    EXPECT_EQ(tool::sizeWords(64 * 1024), "64 KiB");
    EXPECT_EQ(tool::sizeWords(1000), "1000 bytes");
    EXPECT_EQ(tool::turnWords(90.0f), "a quarter turn");
    EXPECT_EQ(tool::turnWords(45.0f), "45 degrees");

    // Words that hold over the whole interval, and the interval itself where none do.
    struct Rate {
        tool::Interval interval;
        const char* words;
    };
    const Rate rates[] = {
        {{150, 174}, "several times a second"},
        {{160, 231}, "several times a second"},
        {{100, 350}, "several times a second"},
        {{40, 100}, "ten times a second or more"},
        {{400, 1000}, "one to three times a second"},
        {{2500, 2500}, "once a second or less"},
        {{80, 120}, "every 80 to 120 ms"},
        {{300, 1200}, "every 300 to 1200 ms"},
    };
    for (const Rate& r : rates) EXPECT_EQ(tool::timesASecond(r.interval), r.words) << r.words;
}

// Each figure is the wait the menus are set to, seen whole frames late at most: the
// sessions measure from the press that opens a menu to the first press it acts on.
TEST(Facts, TheMeasuredTimesAreTheMenusOwnToAFrame) {
    const tool::MeasuredBehaviour measured = tool::measureBehaviour(SAMPLE_INI);
    for (int entry = 0; entry < MAIN_MENU_ENTRY_COUNT; ++entry) {
        SCOPED_TRACE(MAIN_MENU_LABELS[entry]);
        const std::uint32_t set = entry < VEHICLE_GROUP_COUNT
                                      ? MENU_CATEGORIES[entry].openingSettleMs
                                      : MENU_OPENING_DELAY_LONG_MS;
        EXPECT_GE(measured.settleMs[entry], set);
        EXPECT_LT(measured.settleMs[entry], set + sim::FRAME_MS);
    }
    EXPECT_GE(measured.replayMoveMs, MENU_INPUT_DELAY_MS);
    EXPECT_LT(measured.replayMoveMs, MENU_INPUT_DELAY_MS + sim::FRAME_MS);
    // At every frame time from the fastest game's to the slowest's, a frame late at most.
    constexpr std::uint32_t SLOWEST_FRAME_MS = tool::SECOND_MS / tool::SLOWEST_FRAME_RATE;
    EXPECT_GE(measured.move.shortestMs, MENU_INPUT_DELAY_MS);
    EXPECT_LE(measured.move.longestMs, MENU_INPUT_DELAY_MS + SLOWEST_FRAME_MS);
    // A spawn waits twice, each wait ending on a frame, and the menu polls on the next.
    const std::uint32_t waits = SPAWN_WAIT_AFTER_CLEAR_MS + SPAWN_WAIT_BEFORE_RELEASE_MS;
    EXPECT_GE(measured.spawn.shortestMs, waits);
    EXPECT_LE(measured.spawn.longestMs, waits + 3 * SLOWEST_FRAME_MS);
    // The frame time moves the figures: a frame rate is not taken as the simulated host's.
    EXPECT_LT(measured.spawn.shortestMs, measured.spawn.longestMs);
}

TEST(Facts, AMeasurementThatSeesNothingSaysWhat) {
    const test::TempFolder folder("facts-test-");
    const std::string ini = folder.file("Rolvanta.ini", "bActivate: 115\n");
    EXPECT_THROW(
        {
            try {
                tool::measureBehaviour(ini);
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "the plug-in never opened a main-menu entry");
                throw;
            }
        },
        std::runtime_error);
}

// Every key named with a word is listed once, alone or in a run; a run is at least three
// keys, named from its first to its last.
TEST(Facts, TheKeyTablesListEveryWordNamedKeyOnce) {
    std::set<std::int32_t> listed;
    for (const tool::KeyRun& run : tool::listedKeys()) {
        SCOPED_TRACE(tool::keyName(run.first));
        EXPECT_TRUE(run.first == run.last || run.last - run.first >= 2);
        for (std::int32_t code = run.first; code <= run.last; ++code)
            EXPECT_TRUE(listed.insert(code).second);
    }
    std::set<std::int32_t> worded;
    for (std::int32_t code = tool::FIRST_KEY_CODE; code < tool::KEY_CODE_LIMIT; ++code) {
        const char* name = tool::keyName(code);
        if (name != nullptr && std::isalpha(static_cast<unsigned char>(name[0])) &&
            !isMouseButton(code)) {
            worded.insert(code);
        }
    }
    EXPECT_EQ(listed, worded);
}

// Each refused with the first line naming the input and why, and the usage's exit.
TEST(FactsCommand, InputsThatCannotServeAreNamedWithTheReason) {
    const test::TempFolder folder("facts-test-");
    const std::string dir = folder.path().string();
    struct Case {
        std::vector<std::string> arguments;
        std::string firstLine;
    };
    const Case cases[] = {
        {{"--sample", dir + "/missing.ini", "README.md"},
         "rolvanta-facts: cannot read settings file " + dir +
             "/missing.ini: No such file or directory"},
        {{"--sample", dir, "README.md"},
         "rolvanta-facts: cannot read settings file " + dir + ": it is a directory"},
        {{"--sample", SAMPLE_INI, dir + "/missing.md"},
         "rolvanta-facts: cannot read " + dir + "/missing.md: No such file or directory"},
        {{"--sample", SAMPLE_INI, "--wirte", "README.md"},
         "rolvanta-facts: unexpected argument '--wirte'"},
        {{"README.md", "--sample"}, "rolvanta-facts: --sample needs a value"},
        {{"--sample", SAMPLE_INI}, "rolvanta-facts: a sample and a file are needed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstLine);
        std::ostringstream out, err;
        EXPECT_EQ(tool::runRolvantaFacts(c.arguments, out, err), tool::EXIT_USAGE);
        EXPECT_EQ(err.str().substr(0, err.str().find('\n')), c.firstLine);
        EXPECT_EQ(out.str(), "");
    }
}

// What `arguments` make rolvanta-facts say on its error output in a child process whose
// files may hold at most `limit` bytes, and its exit status. SIGXFSZ is ignored there,
// so a write past the limit fails with EFBIG, as on a full disk, even for root.
std::pair<int, std::string> factsWithFileLimit(const std::vector<std::string>& arguments,
                                               rlim_t limit) {
    int ends[2];
    if (pipe(ends) != 0) return {-1, "cannot make a pipe"};
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        const struct rlimit size = {limit, limit};
        setrlimit(RLIMIT_FSIZE, &size);
        std::signal(SIGXFSZ, SIG_IGN);
        std::ostringstream out, err;
        const int exit = tool::runRolvantaFacts(arguments, out, err);
        const std::string said = err.str();
        const bool told = write(ends[1], said.data(), said.size()) == ssize_t(said.size());
        _exit(told ? exit : EXIT_FAILURE);
    }
    close(ends[1]);
    std::string said;
    char buffer[4096];
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;) said.append(buffer, got);
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, said};
}

// A write that fails part-way names the text and why, and leaves it as it was.
TEST(FactsCommand, AFailedWriteLeavesTheTextWhole) {
    constexpr rlim_t LIMIT = 4096;
    const test::TempFolder folder("facts-test-");
    const std::string stale =
        std::string(2 * LIMIT, '#') + "\n<!-- facts: limits -->\n- old words\n<!-- /facts -->\n";
    const std::string text = folder.file("text.md", stale);
    const auto [exit, said] = factsWithFileLimit({"--sample", SAMPLE_INI, "--write", text}, LIMIT);
    EXPECT_EQ(exit, tool::EXIT_USAGE);
    EXPECT_EQ(said, "rolvanta-facts: cannot write " + text + ": File too large\n");
    EXPECT_EQ(contentsOf(text), stale);
    EXPECT_EQ(std::filesystem::directory_iterator(folder.path())->path(), text);
}

// A text named through a symbolic link is filled where the link points, and the link stays.
TEST(FactsCommand, AWriteThroughALinkKeepsTheLink) {
    const test::TempFolder folder("facts-test-");
    const std::string text =
        folder.file("text.md", "<!-- facts: limits -->\n- old words\n<!-- /facts -->\n");
    const std::string link = folder / "link.md";
    std::filesystem::create_symlink(text, link);
    std::ostringstream out, err;
    EXPECT_EQ(tool::runRolvantaFacts({"--sample", SAMPLE_INI, "--write", link}, out, err), 0)
        << err.str();
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(contentsOf(text).find("old words"), std::string::npos) << contentsOf(text);
}

}  // namespace
