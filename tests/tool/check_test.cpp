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
#include "checker/json.h"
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

// A game's folder in `dir`: `ini` as Rolvanta.ini, beside stand-ins of the plug-in file and
// the script host library, as the checker expects them; the settings file's path.
std::string gameFolder(const TempDir& dir, const std::string& ini,
                       const std::string& folder = "game") {
    fs::create_directories(dir / folder);
    for (const char* name : tool::GAME_FOLDER_FILES) dir.file(folder + "/" + name, "");
    return dir.file(folder + "/Rolvanta.ini", ini);
}

// `length` bytes of comment lines.
std::string commentLines(std::size_t length) {
    std::string text;
    while (text.size() < length) text += "; " + std::string(60, '.') + "\n";
    return text;
}

// Comment lines up to the plug-in's read limit less `keep` bytes, the last one ending there.
std::string fillerUpTo(std::size_t keep) {
    std::string text = commentLines(SETTINGS_FILE_LIMIT - keep - 100);
    text.resize(SETTINGS_FILE_LIMIT - keep - 100);
    return text + "\n" + std::string(98, ';') + "\n";
}

// Each byte of `text` followed by a NUL, after a byte order mark: what a Windows editor's
// "Unicode" save makes of text in ASCII.
std::string utf16(const std::string& text) {
    std::string out = "\xFF\xFE";
    for (const char c : text) out += std::string(1, c) + '\0';
    return out;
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
     {"warning: bSelect and bInto share the key 13 (Enter): a press is bSelect (opens a group, "
      "creates a vehicle) in every menu and bInto (creates a vehicle and seats you) never; give "
      "each button a key of its own",
      "bInto is set on lines 8 and 9: line 9 wins"}},
    {"SharedKeyLeavesEveryMenuOpen",
     std::string(KEYS) + "bBack: 13\n",
     1,
     {"error: bSelect and bBack share the key 13 (Enter): a press is bSelect (opens a group, "
      "creates a vehicle) in every menu and bBack (closes a menu) never, so no menu can be "
      "closed; give each button a key of its own"}},
    {"SharedKeyThatOpensAndSelects",
     std::string(KEYS) + "bActivate: 13\n",
     1,  // bActivate is set twice
     {"note: bActivate and bSelect share the key 13 (Enter): a press is bActivate (opens the "
      "main menu) with no menu open and bSelect (opens a group, creates a vehicle) in every "
      "menu\n"}},
    {"NoBackKey",
     "bActivate: 115\nbSelect: 13\n",
     1,
     {"error: bBack is not bound (no line gives it a key that can be read), so the button "
      "(closes a menu) is never down: a menu once open cannot be closed"}},
    {"SavedAsUtf16",
     utf16(std::string(KEYS) + "Model_1_FoV=ADDER\r\n"),
     1,
     {"Lines\n  (saved as UTF-16, not listed: see the findings)\n", "bActivate  unbound",
      "\nFindings\n  error: the file is saved as UTF-16 (what an editor's \"Unicode\" save "
      "writes), which the plug-in cannot read: it finds no setting in it, so no button has a key "
      "and the menu does not open. Save it as plain text: in Notepad, File > Save As, with the "
      "encoding \"ANSI\" or \"UTF-8\"\n\n1 error, 0 warnings."}},
    {"SavedAsUtf16BigEndianWithoutText", "\xFE\xFF", 1, {"error: the file is saved as UTF-16"}},
    {"CarriageReturnsAlone",
     "bActivate: 115\rbSelect: 13\rbBack: 8\r",
     1,
     {"bActivate: 115 (F4)",
      "line 1: warning: the line holds carriage returns (CR) that no line feed follows, line "
      "ends as some old editors write them: the plug-in ends a line only at a line feed (LF), so "
      "it reads all of this as one line, for the first key name in it; save the file with "
      "Windows (CRLF) line ends",
      "error: bSelect is not bound"}},
    {"ALineCutByTheFileLimit",
     std::string(KEYS) +
         fillerUpTo(std::string("bActivate: 11").size() + std::string(KEYS).size()) +
         "bActivate: 115\n",
     1,
     {"bActivate: 11                       bActivate: 11 [line cut]",
      "warning: the plug-in's read of the file ends inside this line, at 64 KiB: it reads "
      "'bActivate: 11', where the file goes on '5'",
      "bActivate  11               line 1048"}},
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
    const tool::CheckReport report = checkFile(gameFolder(dir, c.ini));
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
    const std::string path = gameFolder(dir, c.ini);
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
    const std::string sample = gameFolder(dir, contents(SAMPLE_INI));
    EXPECT_EQ(rolvantaSim({"check", sample}).exit, 0);
    EXPECT_EQ(rolvantaSim({"check", "--ini", sample}).exit, 0);
    // Where the game's folder would hold them, the plug-in file and the script host library
    // are missing.
    EXPECT_EQ(rolvantaSim({"check", SAMPLE_INI}).exit, 1);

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
        {"check", gameFolder(dir, "bActivate: 115\nbInto: \"x\"\n; Größe \xFF\x01\n"), "--json"});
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

// Each finding names the buttons, favourites and lines it is about, beside its words.
TEST(CheckCommand, FindingsInJsonSayWhatTheyAreAbout) {
    const struct {
        const char* name;
        std::string ini;
        const char* about;  // the end of the finding's object
    } cases[] = {
        {"SharedKey", std::string(KEYS) + "bInto: 13\n",
         "\"buttons\": [\"bSelect\", \"bInto\"], \"favourites\": [], \"lines\": [2, 9]}"},
        {"ValueSetTwice", std::string(KEYS) + "bUp: 33\n",
         "\"buttons\": [\"bUp\"], \"favourites\": [], \"lines\": [4, 9]}"},
        {"UnreadableValue", std::string(KEYS) + "bBack=9\n",
         "\"buttons\": [\"bBack\"], \"favourites\": [], \"lines\": [3, 9]}"},
        {"NotAModelName", std::string(KEYS) + "Model_3_FoV=NOT A CAR\n",
         "\"buttons\": [], \"favourites\": [3], \"lines\": [9]}"},
        {"TwoFavouritesOnALine", std::string(KEYS) + "Model_2_FoV Model_15_FoV=ADDER\n",
         "\"buttons\": [], \"favourites\": [2, 15], \"lines\": [9]}"},
        {"LoneCarriageReturn", std::string(KEYS) + "; a\rb\n",
         "\"buttons\": [], \"favourites\": [], \"lines\": [9]}"},
        {"FileAsAWhole", "bActivate: 115\n",
         "\"line\": null, \"message\": \"bSelect is not bound (no line gives it a key that can be "
         "read), so the button (opens a group, creates a vehicle) is never down\", \"buttons\": "
         "[\"bSelect\"], \"favourites\": [], \"lines\": []}"},
    };
    for (const auto& c : cases) {
        const TempDir dir;
        const Result json = rolvantaSim({"check", gameFolder(dir, c.ini), "--json"});
        EXPECT_NE(json.out.find(c.about), std::string::npos) << c.name << "\n" << json.out;
    }
}

TEST(JsonString, AnyBytesMakeValidJson) {
    const struct {
        std::string_view text;
        tool::JsonText as;
        const char* json;
    } cases[] = {
        {"plain", tool::JsonText::Utf8, "\"plain\""},
        {"\"quoted\" back\\slash", tool::JsonText::Utf8, "\"\\\"quoted\\\" back\\\\slash\""},
        {std::string_view("tab\tNUL\0DEL\x7F", 12), tool::JsonText::Utf8,
         "\"tab\\u0009NUL\\u0000DEL\\u007f\""},
        {"Größe €", tool::JsonText::Utf8, "\"Größe €\""},
        // A byte that starts no UTF-8 character, and a character cut short.
        {"a\xFF"
         "b\xE2\x82",
         tool::JsonText::Utf8, "\"a\\\\xFFb\\\\xE2\\\\x82\""},
        {"\xC9T\xE9", tool::JsonText::Latin1, "\"\\u00c9T\\u00e9\""},
        {"\"\x01\xFF", tool::JsonText::Latin1, "\"\\\"\\u0001\\u00ff\""},
    };
    for (const auto& c : cases) EXPECT_EQ(tool::jsonString(c.text, c.as), c.json) << c.json;
}

// A shell's pipe, as `check <(cat FILE)` gives, is read once and gives the same report
// as the file.
TEST(CheckCommand, AShellsPipeIsReadOnce) {
    const TempDir dir;
    const std::string broken = gameFolder(dir, std::string(KEYS) + "bBack=9\nModel_3_FoV=\n");
    const std::string sample = gameFolder(dir, contents(SAMPLE_INI), "sample");
    for (const std::string& file : {sample, broken}) {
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

// Where the file is: the report's first line names it in full, a name other than
// Rolvanta.ini is a file the plug-in never reads, and the game's folder holds the plug-in
// file and the script host library beside it.
TEST(CheckPlace, TheFileItsNameAndItsFolder) {
    const TempDir dir;
    gameFolder(dir, KEYS);
    struct Case {
        std::string path;
        int exit;
        std::vector<std::string> phrases;  // in the report, the first at its start
        std::vector<std::string> absent;   // nowhere in it
    };
    const std::string game = dir / "game";
    const std::string bare = dir / "bare";
    fs::create_directories(bare);
    for (const char* name : {"Rolvanta.ini.txt", "Rolvanta - Copy.ini", "rolvanta.INI"})
        dir.file(std::string("game/") + name, KEYS);
    dir.file("bare/Rolvanta.ini", KEYS);
    const Case cases[] = {
        {dir / "game/../game/./Rolvanta.ini",
         0,
         {game + "/Rolvanta.ini, read as the plug-in reads it\n"},
         {"warning"}},
        {game + "/Rolvanta.ini.txt",
         1,
         {game + "/Rolvanta.ini.txt, read as",
          "warning: this file is named 'Rolvanta.ini.txt', though Windows may show it as "
          "Rolvanta.ini (it hides the ending .txt): the plug-in reads only Rolvanta.ini, so it "
          "never reads this file. Rename it Rolvanta.ini, with file name extensions shown "
          "(Explorer: View > File name extensions)\n"},
         {}},
        {game + "/Rolvanta - Copy.ini",
         1,
         {game + "/Rolvanta - Copy.ini, read as",
          "warning: the plug-in reads only Rolvanta.ini in the game's folder, never 'Rolvanta - "
          "Copy.ini': to use these settings, name the file Rolvanta.ini\n"},
         {}},
        // Windows finds the file in any letter case.
        {game + "/rolvanta.INI", 0, {game + "/rolvanta.INI, read as"}, {"warning"}},
        {bare + "/Rolvanta.ini",
         1,
         {bare + "/Rolvanta.ini, read as",
          "warning: no Rolvanta.asi (the plug-in file) beside this file, in " + bare +
              ": if this is the game's folder, the menu will not open; if it is not, this is not "
              "the Rolvanta.ini that the plug-in reads: check the one in the game's folder, next "
              "to the game's executable\n",
          "warning: no ScriptHookV.dll (the script host library) beside this file, in " + bare},
         {}},
    };
    for (const Case& c : cases) {
        const Result text = rolvantaSim({"check", c.path});
        EXPECT_EQ(text.exit, c.exit) << text.out;
        ASSERT_FALSE(c.phrases.empty());
        EXPECT_EQ(text.out.rfind(c.phrases[0], 0), 0u) << text.out;
        for (const std::string& phrase : c.phrases)
            EXPECT_NE(text.out.find(phrase), std::string::npos) << phrase << "\n" << text.out;
        for (const std::string& phrase : c.absent)
            EXPECT_EQ(text.out.find(phrase), std::string::npos) << phrase << "\n" << text.out;
        // The JSON names the file as fully.
        const Result json = rolvantaSim({"check", c.path, "--json"});
        const std::string full = c.phrases[0].substr(0, c.phrases[0].find(", read as"));
        EXPECT_NE(json.out.find("\"file\": \"" + full + "\""), std::string::npos) << json.out;
    }
}

// A line that the read limit cuts is marked so in the JSON too.
TEST(CheckCommand, ACutLineInJson) {
    const TempDir dir;
    const std::string ini =
        gameFolder(dir, fillerUpTo(std::string("bActivate: 11").size()) + "bActivate: 115\n");
    const Result json = rolvantaSim({"check", ini, "--json"});
    EXPECT_NE(json.out.find(
                  "\"text\": \"bActivate: 11\", \"effects\": [\"bActivate: 11\"], \"cut\": true}"),
              std::string::npos)
        << json.out.substr(json.out.size() - 2000);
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
    const std::string sampleIni = gameFolder(dir, contents(SAMPLE_INI));
    const Result sample = rolvantaSim({"check", sampleIni});
    const std::string missing = dir / "nowhere.ini";
    const Case cases[] = {
        {{sampleIni}, 0, sample.out, ""},
        {{"--ini", sampleIni}, 0, sample.out, ""},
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
