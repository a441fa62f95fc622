// rolvanta-sim check and the checker it shares with rolvanta-check.exe: reports on
// broken settings files, held against what the plug-in does with them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "checker/check_command.h"
#include "checker/ini_check.h"
#include "checker/report.h"
#include "harness/catalogue_models.h"
#include "harness/session.h"
#include "sim/world.h"
#include "tests/tool/tool_test.h"
#include "toolkit/json.h"
#include "toolkit/text.h"
#include "tools/commands.h"

namespace {

using namespace tooltest;

// The world of these cases knows the catalogue's models and two that pass one check each.
sim::World halfModelWorld() {
    sim::World world;
    harness::addCatalogue(world);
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

// The checker's reports that the cases are compared with, a file each: scripts/reports
// writes them anew from the checker as built (ROLVANTA_WRITE_REPORTS=1), and their diff
// shows what a change to its words did.
const std::string REPORTS_DIR = SOURCE_DIR + "/tests/tool/reports/";

// Whether a line of the report is a listed line alike `other` but for its number.
bool listedAlike(const std::string& line, const std::string& other) {
    static const std::regex LISTED("^ *[0-9]+  (.*)$");
    std::smatch a, b;
    return std::regex_match(line, a, LISTED) && std::regex_match(other, b, LISTED) && a[1] == b[1];
}

// The report with each run of more than two lines of its "Lines" alike (the filler that
// takes a file to the read's limits) as its first and last line and their count between,
// so that a report file stays short enough to read.
std::string foldedRuns(const std::string& report) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < report.size();) {
        const std::size_t end = std::min(report.find('\n', at), report.size() - 1) + 1;
        lines.push_back(report.substr(at, end - at - (report[end - 1] == '\n')));
        at = end;
    }
    std::string out;
    bool listing = false;
    for (std::size_t i = 0, end = 0; i < lines.size(); i = end) {
        listing = lines[i] == "Lines" || (listing && !lines[i].empty());
        for (end = i + 1; listing && end < lines.size() && listedAlike(lines[end], lines[i]);)
            ++end;
        out += lines[i] + "\n";
        if (end - i > 2) out += "  (" + std::to_string(end - i - 2) + " lines alike)\n";
        if (end - i > 1) out += lines[end - 1] + "\n";
    }
    return out;
}

// `report`, its test's folder as DIR and its runs folded, is the report file `name`.
void expectReport(const std::string& name, const std::string& report, const TempDir& dir) {
    std::string shown = report;
    const std::string folder = dir.path().string();
    for (std::size_t at; (at = shown.find(folder)) != std::string::npos;)
        shown.replace(at, folder.size(), "DIR");
    shown = foldedRuns(shown);
    const std::string path = REPORTS_DIR + name;
    if (std::getenv("ROLVANTA_WRITE_REPORTS") != nullptr) {
        std::ofstream(path, std::ios::binary) << shown;
        return;
    }
    EXPECT_EQ(shown, contents(path)) << path << " differs: scripts/reports writes it anew";
}

// A picture of one pixel, as a PNG file holds it.
const std::string PICTURE(
    "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89\0\0\0\x0b"
    "IDATx\x9c\x63\x60\0\x02\0\0\x05\0\x01\x7a\x5e\xab\x3f\0\0\0\0IEND\xae\x42\x60\x82",
    68);

// The starts of a program and of a picture with a comment, which NULs fill.
const std::string PROGRAM_HEADER =
    std::string("MZ\x90\0\x03\0\0\0\x04\0\0\0\xFF\xFF\0\0\xB8\0\0\0\0\0\0\0@\0\0\0", 28) +
    std::string(36, '\0') + "This program cannot be run in DOS mode.\r\r\n$" +
    std::string(200, '\0');
const std::string PICTURE_HEADER =
    std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0\0\0\x01\0\x08\x06\0\0\0\x5c\x72\xa8\x66",
                33) +
    std::string(256, '\0') + std::string("tEXtComment\0Made by hand", 24);

struct CheckCase {
    const char* name;
    std::string ini;
    int exit;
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
    {"AllGood", "[Rolvanta]\n" + std::string(KEYS) + FAVOURITES_ALL, 0},
    {"CarriageReturnsAndByteOrderMark",
     "\xEF\xBB\xBF" + std::string("bActivate: 115\r\nbSelect: 13\r\nbBack: 8\r\n"
                                  "bUp: 38\r\nbDown: 40\r\nbLeft: 37\r\nbRight: 39\r\nbInto: 45"),
     0},
    {"EmptyFile", "", 1},
    {"EqualsInsteadOfColon", std::string(KEYS) + "bBack=9\n", 1},
    {"NoNumber", "bActivate:\n", 1},
    {"OutOfRange", "bActivate: 2147483648\n", 1},
    {"HexValue", std::string(KEYS) + "bUp:0x26\n", 1},
    {"NeverDown", "bActivate: -1\nbSelect: 255\nbBack: 0\nbUp: 1\n", 1},
    {"SharedKey", std::string(KEYS) + "bInto: 13\n", 1},
    {"SharedKeyLeavesEveryMenuOpen", std::string(KEYS) + "bBack: 13\n", 1},
    {"SharedKeyThatOpensAndSelects", std::string(KEYS) + "bActivate: 13\n",
     1},  // bActivate is set twice
    {"NoBackKey", "bActivate: 115\nbSelect: 13\n", 1},
    {"SavedAsUtf16", utf16(std::string(KEYS) + "Model_1_FoV=ADDER\r\n"), 1},
    {"SavedAsUtf16BigEndianWithoutText", "\xFE\xFF", 1},
    {"NotText", PICTURE, 1},
    {"CarriageReturnsAlone", "bActivate: 115\rbSelect: 13\rbBack: 8\r", 1},
    {"ALineCutByTheFileLimit",
     std::string(KEYS) +
         fillerUpTo(std::string("bActivate: 11").size() + std::string(KEYS).size()) +
         "bActivate: 115\n",
     1},
    {"TwoButtonsInALine", "bSelect bActivate: 13\n", 1},
    {"LetterCase", std::string(KEYS) + "bactivate: 116\nmodel_1_fov=ADDER\n", 1},
    {"KeyNameInsideAWord", "bUpper: 38\n", 1},
    {"SixteenthFavourite", std::string(KEYS) + "Model_16_FoV=ADDER\n", 1},
    {"LeadingZero", std::string(KEYS) + "Model_01_FoV=ADDER\n", 1},
    {"FavouriteWithoutEquals", std::string(KEYS) + "Model_1_FoV: ADDER\n", 1},
    {"FavouriteWithoutName", std::string(KEYS) + "Model_3_FoV=\n", 1},
    {"FavouriteWithoutNameAfterOne", std::string(KEYS) + "Model_3_FoV=ADDER\nModel_3_FoV=\n", 0},
    {"NulInAName", std::string(KEYS) + std::string("Model_1_FoV=ADDER\0XX\n", 21), 1},
    {"FavouritesOfTwoGroups", std::string(KEYS) + "Model_6_FoV Model_1_FoV=BMX\n", 1},
    {"FavouritesOfOneGroup", std::string(KEYS) + "Model_2_FoV=BMX Model_1_FoV\n", 1},
    {"FavouriteTwice", std::string(KEYS) + "Model_2_FoV=BMX\nModel_2_FoV=DODO\n", 1},
    {"OneModelCheckOnly", std::string(KEYS) + "Model_7_FoV=HALFVALID\nModel_8_FoV=HALFVEHICLE\n",
     1},
    {"OutsideTheCatalogue", std::string(KEYS) + "Model_4_FoV=MYADDONCAR\n", 0},
    {"ButtonAndFavouriteInALine", std::string(KEYS) + "Model_1_FoV=bUp: 40\n", 1},
    {"UnreadableButtonAndFavouriteInALine", std::string(KEYS) + "bUp:x Model_1_FoV=ADDER\n", 1},
    {"TextOutsideAscii", std::string(KEYS) + "; Größe \xE2\x9C\x93 \xFF\n", 0},
    {"LineOverTheLimit", std::string(KEYS) + std::string(SETTINGS_LINE_LIMIT + 1, 'x') + "\n", 1},
    {"FileOverTheLimit", std::string(KEYS) + commentLines(SETTINGS_FILE_LIMIT) + "bInto: 46\n", 1},
};

class CheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckTest, ReportsWhatTheFileDoes) {
    const CheckCase& c = GetParam();
    const TempDir dir;
    const tool::CheckReport report = checkFile(gameFolder(dir, c.ini));
    std::ostringstream text;
    tool::printReport(report, text);
    EXPECT_EQ(report.exitCode(), c.exit) << text.str();
    expectReport(std::string(c.name) + ".txt", text.str(), dir);
}

// What the checker says the file gives is what the plug-in's reader makes of it on the
// simulated host.
TEST_P(CheckTest, AgreesWithThePlugin) {
    const CheckCase& c = GetParam();
    const TempDir dir;
    const std::string path = gameFolder(dir, c.ini);
    const tool::CheckReport report = checkFile(path);
    const SettingsSnapshot plugin = harness::readSettingsLikeThePlugin(path, halfModelWorld());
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

// Text in any 8-bit code page, with a few stray control bytes even, is text; what is mostly
// control bytes and bytes that are not UTF-8 is not.
TEST(FileKind, TextOrNot) {
    std::mt19937 random(1);
    std::string noise(4096, '\0');
    for (char& byte : noise) byte = static_cast<char>(random());
    const struct {
        const char* name;
        std::string bytes;
        tool::FileKind kind;
    } cases[] = {
        {"empty", "", tool::FileKind::Text},
        {"settings", contents(SAMPLE_INI), tool::FileKind::Text},
        {"NUL bytes in settings", std::string("bActivate: 115\0\0\nbSelect: 13\n", 29),
         tool::FileKind::Text},
        {"an 8-bit code page",
         "; \xCA\xEB\xE0\xE2\xE8\xF8\xE8 \xEC\xE5\xED\xFE\r\nbActivate: 115\r\n",
         tool::FileKind::Text},
        {"UTF-16", utf16(KEYS), tool::FileKind::Utf16},
        {"a picture", PICTURE, tool::FileKind::NotText},
        // Headers mostly of NULs, with a few letters between, are not UTF-16.
        {"a program's header", PROGRAM_HEADER, tool::FileKind::NotText},
        {"a picture's header", PICTURE_HEADER, tool::FileKind::NotText},
        {"packed bytes", noise, tool::FileKind::NotText},
    };
    for (const auto& c : cases) EXPECT_EQ(tool::fileKind(c.bytes), c.kind) << c.name;
}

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
    expectReport("json-Unreadable.json", missingJson.out, dir);

    const Result json = rolvantaSim(
        {"check", gameFolder(dir, "bActivate: 115\nbInto: \"x\"\n; Größe \xFF\x01\n"), "--json"});
    EXPECT_EQ(json.exit, 1);
    expectReport("json-Lines.json", json.out, dir);
}

// Each finding names the buttons, favourites and lines it is about, beside its words.
TEST(CheckCommand, FindingsInJsonSayWhatTheyAreAbout) {
    const struct {
        const char* name;
        std::string ini;
    } cases[] = {
        {"SharedKey", std::string(KEYS) + "bInto: 13\n"},
        {"ValueSetTwice", std::string(KEYS) + "bUp: 33\n"},
        {"UnreadableValue", std::string(KEYS) + "bBack=9\n"},
        {"NotAModelName", std::string(KEYS) + "Model_3_FoV=NOT A CAR\n"},
        {"TwoFavouritesOnALine", std::string(KEYS) + "Model_2_FoV Model_15_FoV=ADDER\n"},
        {"LoneCarriageReturn", std::string(KEYS) + "; a\rb\n"},
        {"FileAsAWhole", "bActivate: 115\n"},
    };
    for (const auto& c : cases) {
        const TempDir dir;
        const Result json = rolvantaSim({"check", gameFolder(dir, c.ini), "--json"});
        expectReport(std::string("json-") + c.name + ".json", json.out, dir);
    }
}

// A byte's escape and the same text in the file print apart; other backslashes as they are.
TEST(Printable, AByteEscapeIsNeverTheFilesOwnText) {
    const struct {
        std::string_view text;
        const char* shown;
    } cases[] = {
        {"\xFF", "\\xFF"},
        {"\\xFF", "\\x5CxFF"},
        {"C:\\Games\\Rolvanta.ini", "C:\\Games\\Rolvanta.ini"},
    };
    for (const auto& c : cases) EXPECT_EQ(tool::printable(c.text), c.shown) << c.shown;
}

TEST(JsonText, AnyBytesMakeValidJson) {
    const struct {
        std::string_view text;
        tool::JsonText as;
        const char* json;
    } cases[] = {
        {"plain", tool::JsonText::Printable, "\"plain\""},
        {"\"quoted\" back\\slash", tool::JsonText::Printable, "\"\\\"quoted\\\" back\\\\slash\""},
        // Control bytes as the text report shows them, not as JSON's own escapes.
        {std::string_view("tab\tNUL\0DEL\x7F", 12), tool::JsonText::Printable,
         "\"tab\\\\x09NUL\\\\x00DEL\\\\x7F\""},
        {"Größe €", tool::JsonText::Printable, "\"Größe €\""},
        // A byte that starts no UTF-8 character, and a character cut short.
        {"a\xFF"
         "b\xE2\x82",
         tool::JsonText::Printable, "\"a\\\\xFFb\\\\xE2\\\\x82\""},
        // The text \xFF beside the byte: only the byte reads as \xFF.
        {"\\xFF \xFF", tool::JsonText::Printable, "\"\\\\x5CxFF \\\\xFF\""},
        {"\xC9T\xE9", tool::JsonText::Latin1, "\"ÉTé\""},
        {"\"\x01\xFF", tool::JsonText::Latin1, "\"\\\"\\u0001ÿ\""},
    };
    for (const auto& c : cases) EXPECT_EQ(tool::jsonText(c.text, c.as).dump(), c.json) << c.json;
}

// The text report's rows of its "Lines" and "Findings", each without its end of line.
std::vector<std::string> reportRows(const std::string& report, const std::string& heading) {
    std::vector<std::string> rows;
    std::istringstream in(report.substr(report.find("\n" + heading + "\n") + heading.size() + 2));
    for (std::string row; std::getline(in, row) && !row.empty();) rows.push_back(row);
    return rows;
}

// The players' files: Latin-1 in a name and a comment, a NUL, a lone backslash before 'x'.
// Every field of the JSON shows each byte as the text report does, once escaped.
TEST(CheckCommand, TheJsonShowsEveryByteAsTheTextReport) {
    const std::string cases[] = {
        "Model_2_FoV=arri\xE8re\n; caf\xE9 cr\xE8me\n",
        std::string("Model_2_FoV=ADD\0ER\n; a\0b\n", 25),
        "Model_2_FoV=AD\\xFFDER\n; C:\\x86\\xFF \xFF\n",
        "bUp: 38\xE8\nbDown: \\x40\n",
    };
    for (const std::string& ini : cases) {
        SCOPED_TRACE(tool::printable(ini));
        const TempDir dir;
        const std::string file = gameFolder(dir, std::string(KEYS) + ini);
        const std::string text = rolvantaSim({"check", file}).out;
        const tool::Json json = tool::Json::parse(rolvantaSim({"check", file, "--json"}).out);
        EXPECT_EQ(text.substr(0, text.find(',')), json["file"]);
        std::vector<std::string> findings;
        for (const tool::Json& finding : json["findings"]) {
            const std::string line =
                finding["line"].is_null() ? "" : "line " + finding["line"].dump() + ": ";
            findings.push_back("  " + line + finding["severity"].get<std::string>() + ": " +
                               finding["message"].get<std::string>());
        }
        EXPECT_EQ(findings, reportRows(text, "Findings"));
        const std::vector<std::string> rows = reportRows(text, "Lines");
        ASSERT_EQ(rows.size(), json["lines"].size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const tool::Json& line = json["lines"][i];
            std::string effects;
            for (const tool::Json& effect : line["effects"])
                effects += (effects.empty() ? "" : "; ") + effect.get<std::string>();
            EXPECT_NE(rows[i].find("  " + line["text"].get<std::string>() + "  "),
                      std::string::npos)
                << rows[i];
            if (!effects.empty()) {
                EXPECT_TRUE(rows[i].ends_with("  " + effects)) << rows[i];
            }
        }
    }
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
        const char* name;
        std::string path;
        int exit;
        std::string file;  // the full path the report names
    };
    const std::string game = dir / "game";
    const std::string bare = dir / "bare";
    fs::create_directories(bare);
    for (const char* name : {"Rolvanta.ini.txt", "Rolvanta - Copy.ini", "rolvanta.INI"})
        dir.file(std::string("game/") + name, KEYS);
    dir.file("bare/Rolvanta.ini", KEYS);
    const Case cases[] = {
        {"PathThroughItsFolder", dir / "game/../game/./Rolvanta.ini", 0, game + "/Rolvanta.ini"},
        {"HiddenTxtEnding", game + "/Rolvanta.ini.txt", 1, game + "/Rolvanta.ini.txt"},
        {"NameOfACopy", game + "/Rolvanta - Copy.ini", 1, game + "/Rolvanta - Copy.ini"},
        // Windows finds the file in any letter case.
        {"LetterCase", game + "/rolvanta.INI", 0, game + "/rolvanta.INI"},
        {"FolderWithoutThePlugin", bare + "/Rolvanta.ini", 1, bare + "/Rolvanta.ini"},
    };
    for (const Case& c : cases) {
        const Result text = rolvantaSim({"check", c.path});
        EXPECT_EQ(text.exit, c.exit) << text.out;
        EXPECT_EQ(text.out.rfind(c.file + ", read as", 0), 0u) << text.out;
        expectReport(std::string("place-") + c.name + ".txt", text.out, dir);
        // The JSON names the file as fully.
        const Result json = rolvantaSim({"check", c.path, "--json"});
        EXPECT_EQ(tool::Json::parse(json.out)["file"], c.file) << json.out;
    }
}

// A line that the read limit cuts is marked so in the JSON too.
TEST(CheckCommand, ACutLineInJson) {
    const TempDir dir;
    const std::string ini =
        gameFolder(dir, fillerUpTo(std::string("bActivate: 11").size()) + "bActivate: 115\n");
    const Result json = rolvantaSim({"check", ini, "--json"});
    const tool::Json last = tool::Json::parse(json.out)["lines"].back();
    EXPECT_EQ(last["text"], "bActivate: 11");
    EXPECT_EQ(last["effects"], tool::Json::array({"bActivate: 11"}));
    EXPECT_EQ(last["cut"], true);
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
