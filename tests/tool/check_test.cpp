// rolvanta-sim check and the checker it shares with rolvanta-check.exe: reports on
// broken settings files, held against what the plug-in does with them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "checker/check_command.h"
#include "checker/ini_check.h"
#include "sim/world.h"
#include "tests/tool/tool_test.h"
#include "tools/commands.h"
#include "tools/session.h"

namespace {

using namespace tooltest;

// The world of these cases also knows two models that pass one check each.
sim::World halfModelWorld() {
    sim::World world;
    world.addModel("HALFVALID", sim::ModelKind::ValidOnly);
    world.addModel("HALFVEHICLE", sim::ModelKind::VehicleOnly);
    return world;
}

tool::ModelChecks halfModelChecks(const std::string& name) {
    if (name == "HALFVALID") return tool::ModelChecks::ValidOnly;
    if (name == "HALFVEHICLE") return tool::ModelChecks::VehicleOnly;
    return tool::catalogueModel(name);
}

tool::CheckReport checkFile(const std::string& path) {
    return tool::checkSettings(path, tool::readSettingsText(path), halfModelChecks);
}

// `length` bytes of comment lines.
std::string commentLines(std::size_t length) {
    std::string text;
    while (text.size() < length) text += "; " + std::string(60, '.') + "\n";
    return text;
}

struct CheckCase {
    const char* name;
    std::string ini;
    int exit;
    std::vector<std::string> phrases;  // each must appear in the report
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

const std::string FAVOURITES_ALL =
    "Model_1_FoV=ADDER\nModel_2_FoV=ZENTORNO\nModel_3_FoV=BATI\nModel_4_FoV=AKUMA\nModel_5_FoV="
    "DODO\n"
    "Model_6_FoV=LUXOR\nModel_7_FoV=BUZZARD\nModel_8_FoV=FROGGER\nModel_9_FoV=JETMAX\nModel_10_FoV="
    "SANCHEZ\n"
    "Model_11_FoV=CHEETAH\nModel_12_FoV=INFERNUS\nModel_13_FoV=HYDRA\nModel_14_FoV=TITAN\nModel_15_"
    "FoV=BMX\n";

const CheckCase CHECK_CASES[] = {
    {"AllGood",
     "[Rolvanta]\n" + std::string(KEYS) + FAVOURITES_ALL,
     0,
     {"1  [Rolvanta]", "ignored: no key name", "2  bActivate: 115", "bActivate: 115 (F4)",
      "bInto      45 (Insert)      line 9", "favourite 15: BMX",
      "OK: all eight buttons are bound"}},
    {"CarriageReturnsAndByteOrderMark",
     "\xEF\xBB\xBF" + std::string("bActivate: 115\r\nbSelect: 13\r\nbBack: 8\r\n"
                                  "bUp: 38\r\nbDown: 40\r\nbLeft: 37\r\nbRight: 39\r\nbInto: 45"),
     0,
     {"\\xEF\\xBB\\xBFbActivate: 115", "bInto: 45 (Insert)", "favourites 1 to 15 are not set"}},
    {"EmptyFile",
     "",
     1,
     {"(the file is empty)",
      "error: bActivate is not bound (no line gives it a key that can be read)",
      "in a running game it keeps the key it had until the game restarts",
      "error: bInto is not bound"}},
    {"EqualsInsteadOfColon",
     std::string(KEYS) + "bBack=9\n",
     1,
     {"line 9: error: cannot read bBack: no ':' in the line",
      "bBack keeps 8 (Backspace) from line 3", "bBack      8 (Backspace)    line 3"}},
    {"NoNumber",
     "bActivate:\n",
     1,
     {"cannot read bActivate: no number after ':' ('')", "bActivate stays unbound"}},
    {"OutOfRange",
     "bActivate: 2147483648\n",
     1,
     {"the number after ':' is outside the 32-bit range"}},
    {"HexValue",
     std::string(KEYS) + "bUp:0x26\n",
     1,
     {"line 9: warning: reading the number of bUp stops at 'x26': bUp is 0",
      "bUp is set on lines 4 and 9: line 9 wins"}},
    {"NeverDown",
     "bActivate: -1\nbSelect: 255\nbBack: 0\nbUp: 1\n",
     1,
     {"line 1: error: bActivate is -1, which is never down",
      "line 2: error: bSelect is 255, which is never down",
      "line 3: error: bBack is 0, which is never down",
      "line 4: error: bUp is 1 (MouseLeft), a mouse button"}},
    {"SharedKey",
     std::string(KEYS) + "bInto: 13\n",
     1,
     {"bSelect and bInto share the key 13 (Enter)", "bInto is set on lines 8 and 9: line 9 wins"}},
    {"TwoButtonsInALine",
     "bSelect bActivate: 13\n",
     1,
     {"bActivate: 13 (Enter)", "the line also names bSelect, which it does not set",
      "bSelect is not bound"}},
    {"LetterCase",
     std::string(KEYS) + "bactivate: 116\nmodel_1_fov=ADDER\n",
     1,
     {"line 9: warning: ignored, though it looks like the line of bActivate",
      "line 10: warning: ignored, though it looks like a favourite"}},
    {"KeyNameInsideAWord",
     "bUpper: 38\n",
     1,
     {"bUp: 38 (Up)",
      "'bUpper' counts as bUp: the plug-in finds key names anywhere in a line, even inside a "
      "longer word, so this line sets bUp"}},
    {"SixteenthFavourite",
     std::string(KEYS) + "Model_16_FoV=ADDER\n",
     1,
     {"ignored: 'Model_16_FoV' is not a favourite key: there are fifteen favourites"}},
    {"LeadingZero",
     std::string(KEYS) + "Model_01_FoV=ADDER\n",
     1,
     {"ignored: 'Model_01_FoV' is not a favourite key", "with no leading zero"}},
    {"FavouriteWithoutEquals",
     std::string(KEYS) + "Model_1_FoV: ADDER\n",
     1,
     {"no '=' in the line, so the name is the line's first word, 'Model_1_FoV:'",
      "favourite 1 shows as \"-\": 'Model_1_FoV:' is not a model name"}},
    {"FavouriteWithoutName",
     std::string(KEYS) + "Model_3_FoV=\n",
     1,
     {"favourite 3: no name, none before, shows -",
      "note: no name after '=': favourite 3 keeps the name it had and is checked again; from a "
      "fresh start it has "
      "none and shows \"-\"",
      "favourite 3 shows as \"-\": no line gives it a name"}},
    {"FavouriteWithoutNameAfterOne",
     std::string(KEYS) + "Model_3_FoV=ADDER\nModel_3_FoV=\n",
     0,
     {"favourite 3: no name, keeps 'ADDER'", " 3  ADDER            line 9"}},
    {"NulInAName",
     std::string(KEYS) + std::string("Model_1_FoV=ADDER\0XX\n", 21),
     1,
     {"favourite 1: ADDER",
      "the name holds a NUL byte, where the game's copy of it ends: the game gets 'ADDER'",
      " 1  ADDER            line 9"}},
    {"FavouritesOfTwoGroups",
     std::string(KEYS) + "Model_6_FoV Model_1_FoV=BMX\n",
     1,
     {"favourite 1: BMX; favourite 6: BMX", "the line sets favourites 1 and 6 to the same name"}},
    {"FavouritesOfOneGroup",
     std::string(KEYS) + "Model_2_FoV=BMX Model_1_FoV\n",
     1,
     {"favourite 1: BMX", "the line also names Model_2_FoV, which it does not set"}},
    {"FavouriteTwice",
     std::string(KEYS) + "Model_2_FoV=BMX\nModel_2_FoV=DODO\n",
     1,
     {"favourite 2 is named on lines 9 and 10: line 10 wins", " 2  DODO             line 10"}},
    {"OneModelCheckOnly",
     std::string(KEYS) + "Model_7_FoV=HALFVALID\nModel_8_FoV=HALFVEHICLE\n",
     1,
     {"favourite 7: 'HALFVALID' passes only one of the two model checks",
      "favourite 8: 'HALFVEHICLE' passes only one of the two model checks"}},
    {"OutsideTheCatalogue",
     std::string(KEYS) + "Model_4_FoV=MYADDONCAR\n",
     0,
     {"favourite 4: 'MYADDONCAR', shows -",
      "note: favourite 4: 'MYADDONCAR' is not in the built-in catalogue"}},
    {"ButtonAndFavouriteInALine",
     std::string(KEYS) + "Model_1_FoV=bUp: 40\n",
     1,
     {"bUp: 40 (Down); favourite 1: 'bUp:', shows -",
      "this line is read both for bUp and for favourite 1, each taking its own value from it"}},
    {"UnreadableButtonAndFavouriteInALine",
     std::string(KEYS) + "bUp:x Model_1_FoV=ADDER\n",
     1,
     {"bUp: unreadable, not changed; favourite 1: ADDER",
      "this line is read both for bUp and for favourite 1"}},
    {"TextOutsideAscii",
     std::string(KEYS) + "; Größe \xE2\x9C\x93 \xFF\n",
     0,
     {"    9  ; Größe \xE2\x9C\x93 \\xFF                      ignored: no key name"}},
    {"LineOverTheLimit",
     std::string(KEYS) + std::string(SETTINGS_LINE_LIMIT + 1, 'x') + "\n",
     1,
     {"line 9: warning: the line is longer than 16384 bytes: the plug-in reads its first 16384 and "
      "skips the rest"}},
    {"FileOverTheLimit",
     std::string(KEYS) + commentLines(SETTINGS_FILE_LIMIT) + "bInto: 46\n",
     1,
     {"warning: the file is longer than 64 KiB: the plug-in reads its first 65536 bytes, up to "
      "line 1047, and never "
      "the rest",
      "bInto      45 (Insert)"}},
};

class CheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckTest, ReportsWhatTheFileDoes) {
    const CheckCase& c = GetParam();
    const TempDir dir;
    const tool::CheckReport report = checkFile(dir.file("Rolvanta.ini", c.ini));
    std::ostringstream text;
    tool::printReport(report, text);
    EXPECT_EQ(report.exitCode(), c.exit) << text.str();
    for (const std::string& phrase : c.phrases)
        EXPECT_NE(text.str().find(phrase), std::string::npos) << phrase << "\n" << text.str();
}

// What the checker says the file gives is what the plug-in's reader makes of it on the
// simulated host.
TEST_P(CheckTest, AgreesWithThePlugin) {
    const CheckCase& c = GetParam();
    const TempDir dir;
    const std::string path = dir.file("Rolvanta.ini", c.ini);
    const tool::CheckReport report = checkFile(path);
    const tool::GameFolder game(path);
    const tool::SettingsSnapshot plugin =
        tool::readSettingsLikeThePlugin(game.path(), halfModelWorld());
    for (int slot = 0; slot < KEY_BINDING_COUNT; ++slot) {
        EXPECT_EQ(plugin.bindings.keys[slot], report.buttons[slot].code) << KEY_BINDING_NAMES[slot];
    }
    for (int index = 0; index < FAVORITE_COUNT; ++index) {
        EXPECT_EQ(plugin.favorites[index], report.favorites[index].shown)
            << FAVORITE_KEY_NAMES[index];
    }
}

INSTANTIATE_TEST_SUITE_P(BrokenFiles, CheckTest, ::testing::ValuesIn(CHECK_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CheckCommand, ExitCodesAndJson) {
    const TempDir dir;
    EXPECT_EQ(rolvantaSim({"check", SAMPLE_INI}).exit, 0);
    EXPECT_EQ(rolvantaSim({"check", "--ini", SAMPLE_INI}).exit, 0);

    const Result missing = rolvantaSim({"check", dir / "nowhere.ini"});
    EXPECT_EQ(missing.exit, 2);
    EXPECT_NE(
        missing.err.find("cannot read " + (dir / "nowhere.ini") + ": No such file or directory"),
        std::string::npos);
    EXPECT_EQ(rolvantaSim({"check", dir / ""}).exit, 2);
    EXPECT_EQ(rolvantaSim({"check", ""}).exit, 2);

    const Result missingJson = rolvantaSim({"check", dir / "nowhere.ini", "--json"});
    EXPECT_EQ(missingJson.exit, 2);
    EXPECT_EQ(missingJson.out, "{\n  \"file\": \"" + (dir / "nowhere.ini") +
                                   "\",\n  \"exitCode\": 2,\n  \"error\": \"cannot read " +
                                   (dir / "nowhere.ini") + ": No such file or directory\"\n}\n");

    const Result json = rolvantaSim(
        {"check", dir.file("Rolvanta.ini", "bActivate: 115\nbInto: \"x\"\n; Größe \xFF\x01\n"),
         "--json"});
    EXPECT_EQ(json.exit, 1);
    for (const char* part :
         {"{\"name\": \"bActivate\", \"code\": 115, \"key\": \"F4\", \"line\": 1}",
          "{\"name\": \"bSelect\", \"code\": null, \"key\": null, \"line\": null}",
          "{\"line\": 2, \"text\": \"bInto: \\\"x\\\"\", \"effects\": [\"bInto: unreadable, not "
          "changed\"]}",
          "{\"line\": 3, \"text\": \"; Größe \\\\xFF\\u0001\", \"effects\": []}",
          "\"severity\": \"error\", \"line\": 2", "\"severity\": \"error\", \"line\": null"}) {
        EXPECT_NE(json.out.find(part), std::string::npos) << part << "\n" << json.out;
    }
}

// A shell's pipe, as `check <(cat FILE)` gives, is read once and gives the same report
// as the file.
TEST(CheckCommand, AShellsPipeIsReadOnce) {
    const TempDir dir;
    const std::string broken =
        dir.file("broken.ini", std::string(KEYS) + "bBack=9\nModel_3_FoV=\n");
    for (const std::string& file : {SAMPLE_INI, broken}) {
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        std::thread writer([&] {
            const std::string text = contents(file);
            EXPECT_EQ(write(ends[1], text.data(), text.size()), ssize_t(text.size()));
            close(ends[1]);
        });
        const Result fromPipe = rolvantaSim({"check", "/dev/fd/" + std::to_string(ends[0])});
        writer.join();
        close(ends[0]);
        const Result fromFile = rolvantaSim({"check", file});
        EXPECT_EQ(fromPipe.exit, fromFile.exit);
        const auto body = [](const std::string& report) {
            return report.substr(report.find('\n'));
        };
        EXPECT_EQ(body(fromPipe.out), body(fromFile.out)) << file;
    }
}

// rolvanta-check, the Windows program, runs the same check and says bad usage in its own
// name, with its own usage text.
TEST(CheckProgram, SameCheckOwnUsage) {
    const TempDir dir;
    struct Case {
        std::vector<std::string> arguments;
        int exit;
        std::string out, err;  // the start of what is written; empty: nothing
    };
    const Result sample = rolvantaSim({"check", SAMPLE_INI});
    const std::string missing = dir / "nowhere.ini";
    const Case cases[] = {
        {{SAMPLE_INI}, 0, sample.out, ""},
        {{"--ini", SAMPLE_INI}, 0, sample.out, ""},
        {{missing},
         2,
         "",
         "rolvanta-check: cannot read " + missing + ": No such file or directory\n"},
        {{"--help"}, 0, "usage: rolvanta-check [FILE | --ini FILE] [--json]\n", ""},
        {{"a.ini", "b.ini"},
         2,
         "",
         "rolvanta-check: unexpected argument 'b.ini'\nusage: rolvanta-check "},
        {{"--ini"}, 2, "", "rolvanta-check: --ini needs a value\nusage: rolvanta-check "},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(tool::checkProgram(c.arguments, out, err), c.exit) << c.arguments[0];
        EXPECT_EQ(out.str().substr(0, c.out.size()), c.out) << c.arguments[0];
        EXPECT_EQ(err.str().substr(0, c.err.size()), c.err) << c.arguments[0];
        EXPECT_EQ(out.str().empty(), c.out.empty()) << c.arguments[0];
        EXPECT_EQ(err.str().empty(), c.err.empty()) << c.arguments[0];
    }
}

}  // namespace
