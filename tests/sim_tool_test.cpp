// rolvanta-sim's commands, run in-process as the program runs them: check on broken
// settings files, replay scripts with their pictures looked at pixel by pixel, bad
// scripts, and play without a display.
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "sim/world.h"
#include "testkit/temp_folder.h"
#include "checker/check_command.h"
#include "tools/commands.h"
#include "checker/ini_check.h"
#include "checker/keys.h"
#include "tools/play_input.h"
#include "tools/script.h"
#include "tools/session.h"
#include "tools/settings_watch.h"

namespace {

namespace fs = std::filesystem;

const std::string SOURCE_DIR = ROLVANTA_SOURCE_DIR;
const std::string SAMPLE_INI = ROLVANTA_SAMPLE_INI;
// Strings at namespace scope are built from top to bottom, so SOURCE_DIR has to stand above this
// line. The same holds for the other strings that the case tables use.
const std::string TOUR_SCRIPT = SOURCE_DIR + "/examples/tour.replay";

const char KEYS[] =
    "bActivate: 115\n"
    "bSelect: 13\n"
    "bBack: 8\n"
    "bUp: 38\n"
    "bDown: 40\n"
    "bLeft: 37\n"
    "bRight: 39\n"
    "bInto: 45\n";

// dir.file(name, text) writes a file and gives its path, while dir / name only gives a path, which
// is how the tests name files that must not exist.
struct TempDir : test::TempFolder {
    TempDir() : TempFolder("rolvanta-sim-test-") {}
};

struct Result {
    int exit;
    std::string out, err;
};

// The command runs inside the test process, so environment variables set by a test reach it, and
// its exit status comes back as a return value.
Result rolvantaSim(const std::vector<std::string>& words) {
    std::ostringstream out, err;
    const int exit = tool::runRolvantaSim(words, out, err);
    return {exit, out.str(), err.str()};
}

// A file that cannot be opened gives an empty string, so a missing output shows up as a failed
// search for text.
std::string contents(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ---- check -------------------------------------------------------------------------

// The world of these cases also knows two models that pass one check each.
sim::World halfModelWorld() {
    // The plug-in's reader asks this world about a model, and the checker asks halfModelChecks.
    // Both have to give the same answers for the two names, or AgreesWithThePlugin would compare
    // two different games.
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

// The exit is 1 as soon as the report holds an error or a warning; a note alone leaves it 0, as
// OutsideTheCatalogue shows. The phrases may appear in any order, but their inner spacing is part
// of the match.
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

// Two tests share this class, so a row added to the table is checked against its phrases and also
// against the plug-in's own reader.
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
    // The second opinion: the plug-in's reader runs on the same file, and each slot and favourite
    // must equal what the report claims. A button without a key must carry in the report the same
    // value that the reader leaves in its slot, and a favourite is compared as it is shown, "-"
    // included.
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

// 0 means a clean file, 1 a file with findings, and 2 that no check could be made.
TEST(CheckCommand, ExitCodesAndJson) {
    const TempDir dir;
    EXPECT_EQ(rolvantaSim({"check", SAMPLE_INI}).exit, 0);
    EXPECT_EQ(rolvantaSim({"check", "--ini", SAMPLE_INI}).exit, 0);

    const Result missing = rolvantaSim({"check", dir / "nowhere.ini"});
    EXPECT_EQ(missing.exit, 2);
    EXPECT_NE(
        missing.err.find("cannot read " + (dir / "nowhere.ini") + ": No such file or directory"),
        std::string::npos);
    // With an empty name this is the folder itself, which cannot be read as a settings file; the
    // next line passes no name at all.
    EXPECT_EQ(rolvantaSim({"check", dir / ""}).exit, 2);
    EXPECT_EQ(rolvantaSim({"check", ""}).exit, 2);

    // With --json a failure is also reported as an object on the standard output, so that a
    // program reading it still gets JSON.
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

// A file that can be read only once, such as a pipe, gives the same report as the file.
TEST(CheckCommand, APipeIsReadOnce) {
    const TempDir dir;
    const std::string broken =
        dir.file("broken.ini", std::string(KEYS) + "bBack=9\nModel_3_FoV=\n");
    for (const std::string& file : {SAMPLE_INI, broken}) {
        const std::string pipe = dir / "pipe";
        ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
        // Opening a pipe for writing blocks until someone opens it for reading, so the writer
        // needs a thread of its own. A check that opened the file a second time would wait for a
        // writer that is gone.
        std::thread writer([&] { std::ofstream(pipe, std::ios::binary) << contents(file); });
        const Result fromPipe = rolvantaSim({"check", pipe});
        writer.join();
        // The next round makes its pipe under the same name, which mkfifo refuses while the old
        // one exists.
        std::filesystem::remove(pipe);
        const Result fromFile = rolvantaSim({"check", file});
        EXPECT_EQ(fromPipe.exit, fromFile.exit);
        // The first line is left out, since the two runs are given different paths.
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
    // The expected output of the good cases is the whole report of the other program, so the two
    // cannot drift apart.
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
        // Only the beginning is compared, and an empty expectation would match anything; the two
        // comparisons of emptiness below make it mean that nothing was written.
        EXPECT_EQ(out.str().substr(0, c.out.size()), c.out) << c.arguments[0];
        EXPECT_EQ(err.str().substr(0, c.err.size()), c.err) << c.arguments[0];
        EXPECT_EQ(out.str().empty(), c.out.empty()) << c.arguments[0];
        EXPECT_EQ(err.str().empty(), c.err.empty()) << c.arguments[0];
    }
}

// ---- replay ------------------------------------------------------------------------

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

constexpr Rgb BLACK = {0, 0, 0};
constexpr Rgb WHITE = {255, 255, 255};
constexpr Rgb ENTRY = {195, 100, 90};  // a plain line's rectangle, the highlighted line's text
constexpr Rgb BACKDROP = {84, 104, 122};

// Owns its surface and frees it once, so a Picture is not to be copied. The coordinates are not
// checked: a caller must stay within width and height.
class Picture {
public:
    explicit Picture(const std::string& path) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (loaded == nullptr) throw std::runtime_error("cannot load " + path);
        // Whatever format the file has, the copy has three bytes a pixel in the order red, green,
        // blue, which at() relies on.
        surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
        SDL_FreeSurface(loaded);
    }
    ~Picture() { SDL_FreeSurface(surface_); }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    Rgb at(int x, int y) const {
        // Rows can be padded, so the step from one row to the next is the pitch and not three
        // times the width.
        const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 3;
        return {p[0], p[1], p[2]};
    }
    // How many pixels of the box from (x0, y0) to (x1, y1), ends excluded, are not `colour`.
    int countOther(int x0, int y0, int x1, int y1, Rgb colour) const {
        // Used in two ways: more than 50 other pixels mean that a caption is there, and none mean
        // that the area is blank.
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) n += !(at(x, y) == colour);
        }
        return n;
    }

private:
    SDL_Surface* surface_;
};

// The demo tour on a 1280x720 screen. Lines stand 20 pixels apart from y = 22 (the top
// offset is 0.00278 of the height); the highlighted line is 20 pixels high, a plain one
// 22, and rectangles run from x = 10 to 260.
class TourReplay : public ::testing::Test {
protected:
    // The tour is replayed once for the whole suite, and the tests only read its output. The
    // folder must be made before the replay, whose arguments name it.
    static void SetUpTestSuite() {
        out_ = std::make_unique<TempDir>();
        result_ =
            std::make_unique<Result>(rolvantaSim({"replay", TOUR_SCRIPT, "--ini", SAMPLE_INI,
                                                  "--out", *out_ / "tour", "--size", "1280x720"}));
    }
    static void TearDownTestSuite() {
        out_.reset();
        result_.reset();
    }
    static std::string file(const std::string& name) { return *out_ / ("tour/" + name); }
    static inline std::unique_ptr<TempDir> out_;
    static inline std::unique_ptr<Result> result_;
};

struct PixelCase {
    const char* picture;
    const char* what;
    int x, y;
    Rgb colour;
};

// A line with index n starts at y = 22 + 20n, and the samples lie 10 or 12 pixels below that.
// Favorites, index 9, starts at 202 and is sampled at 214; DODO, index 2, starts at 62 and is
// sampled at 72. The last line ends at 224, so 240 is below the menu. The x values lie to the
// right of the captions, where no letter can hide the rectangle's colour.
constexpr PixelCase TOUR_PIXELS[] = {
    {"1-main-menu.png", "the title bar", 200, 16, BLACK},
    {"1-main-menu.png", "the highlighted line, Bikes", 200, 32, WHITE},
    {"1-main-menu.png", "a plain line, Cars, Vans, Trucks A", 240, 54, ENTRY},
    {"1-main-menu.png", "the last line, Favorites", 240, 214, ENTRY},
    {"1-main-menu.png", "below the menu", 200, 240, BACKDROP},
    {"3-dodo-highlighted.png", "the title bar", 200, 16, BLACK},
    {"3-dodo-highlighted.png", "a plain line, CARGOPLANE", 240, 32, ENTRY},
    {"3-dodo-highlighted.png", "the highlighted line, DODO", 200, 72, WHITE},
    {"3-dodo-highlighted.png", "a plain line, DUSTER", 240, 94, ENTRY},
    {"6-closed.png", "where the title bar was", 200, 16, BACKDROP},
    {"6-closed.png", "where Bikes was", 200, 32, BACKDROP},
};

TEST_F(TourReplay, WritesPicturesTraceAndSummary) {
    ASSERT_EQ(result_->exit, 0) << result_->err;
    for (const char* name : {"1-main-menu.png", "2-planes-highlighted.png",
                             "3-dodo-highlighted.png", "4-after-into.png", "5-main-menu-again.png",
                             "6-closed.png", "trace.txt", "summary.txt"}) {
        EXPECT_TRUE(fs::exists(file(name))) << name;
    }
    const Picture picture(file("1-main-menu.png"));
    // The panel adds to the width only, and the game's screen keeps its place at the left, so the
    // pixel positions of the cases need no shift.
    EXPECT_EQ(picture.width(), 1280 + tool::PANEL_WIDTH);
    EXPECT_EQ(picture.height(), 720);
}

TEST_F(TourReplay, PicturesShowTheMenuAsDrawn) {
    for (const PixelCase& c : TOUR_PIXELS) {
        const Picture picture(file(c.picture));
        EXPECT_EQ(picture.at(c.x, c.y), c.colour) << c.picture << ": " << c.what;
    }
}

// Texts are drawn after every rectangle: the captions show on their lines, the
// highlighted one included, which is drawn last.
TEST_F(TourReplay, TextsAreOverTheRectangles) {
    // Each box stays inside its own rectangle, because a strip of a neighbouring line would be
    // counted as text. The highlighted line covers 22 to 42, and the next line runs from 42 until
    // the third begins at 62; the boxes take 23 to 41 and 44 to 60.
    const Picture picture(file("1-main-menu.png"));
    EXPECT_GT(picture.countOther(10, 0, 130, 20, BLACK), 50) << "MIRKOVA on the title bar";
    EXPECT_GT(picture.countOther(10, 23, 70, 41, WHITE), 50) << "Bikes on the highlighted line";
    EXPECT_GT(picture.countOther(10, 44, 150, 60, ENTRY), 50) << "Cars, Vans, Trucks A on its line";
    const Picture closed(file("6-closed.png"));
    EXPECT_EQ(closed.countOther(0, 0, 300, 300, BACKDROP), 0) << "nothing once the menu is closed";
}

TEST_F(TourReplay, SummaryAndTrace) {
    const std::string summary = contents(file("summary.txt"));
    EXPECT_NE(summary.find("MIRKOVA\n"), std::string::npos) << summary;
    // The main menu's title must come before the page's, in the order in which the tour shows
    // them.
    EXPECT_LT(summary.find("MIRKOVA\n"), summary.find("Planes\n")) << summary;
    EXPECT_NE(summary.find("DODO at (100.0, 205.0, 30.0), heading 90.0, player at the wheel"),
              std::string::npos)
        << summary;
    // A search backwards that may start only at position 0 finds the text just when the output
    // begins with it. The other tests use the same form to check how a message starts.
    EXPECT_EQ(result_->out.rfind(summary, 0), 0u) << "the summary is printed too";

    const std::string trace = contents(file("trace.txt"));
    EXPECT_NE(
        trace.find(
            " playFrontendSound(-1, \"NAV_UP_DOWN\", \"HUD_FRONTEND_DEFAULT_SOUNDSET\", 0)\n"),
        std::string::npos);
    EXPECT_NE(trace.find(" selectTextScale(0, 0.35)\n"), std::string::npos);
    EXPECT_NE(trace.find(" hashModelName(\"DODO\")\n"), std::string::npos);
    EXPECT_NE(trace.find(" scriptWait(0)\n"), std::string::npos);
    // A trace line begins with the frame and the tick. The newline in front makes sure that this 1
    // starts a line and is not the end of a larger number.
    EXPECT_NE(trace.find("\n1 1000000 "), std::string::npos) << "frame 1 at the host's first tick";
}

struct ScriptCase {
    const char* name;
    const char* script;
    const char* message;  // after "tour.replay:"
};

void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

const ScriptCase BAD_SCRIPTS[] = {
    {"UnknownAction", "tap F4\njump F4\n", "2: unknown action 'jump'"},
    {"UnknownKey", "# open\n\ntap F44   # no such key\n", "3: unknown key 'F44'"},
    {"CodeOutOfRange", "tap 255\n", "1: unknown key '255'"},
    {"MissingKey", "press\n", "1: press needs one argument"},
    {"ExtraWord", "wait 100 200\n", "1: wait takes one argument"},
    {"WaitNotANumber", "wait soon\n", "1: wait needs milliseconds from 1 to 60000, not 'soon'"},
    {"WaitZero", "wait 0ms\n", "1: wait needs milliseconds"},
    {"WaitTooLong", "wait 60001\n", "1: wait needs milliseconds"},
    {"SnapshotPath", "snapshot ../up\n", "1: snapshot name '../up' is not a plain file name"},
    {"SnapshotTwice", "snapshot a\nwait 10\nsnapshot a.png\n", "3: a second snapshot named 'a'"},
    {"ReleaseNotHeld", "release Down\n", "1: release of 'Down', which is not held"},
    {"PressedTwice", "press 40\nwait 100\npress down\n", "3: 'down' is still held from line 1"},
    {"TapWhileHeld", "press bSelect\ntap Enter\n", "2: 'Enter' is still held from line 1"},
    {"UnboundButton", "tap bActivate\ntap bRight\n",
     "2: bRight has no usable key in the settings file"},
};

class BadScriptTest : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(BadScriptTest, IsReportedWithItsLineAndNothingIsWritten) {
    const ScriptCase& c = GetParam();
    const TempDir dir;
    // The code 300 is above 254, the highest a key can have, so bRight has a line in the file but
    // no usable key.
    const std::string ini = dir.file("Rolvanta.ini", "bActivate: 115\nbSelect: 13\nbRight: 300\n");
    const Result result = rolvantaSim(
        {"replay", dir.file("tour.replay", c.script), "--ini", ini, "--out", dir / "out"});
    EXPECT_EQ(result.exit, 1);
    EXPECT_EQ(
        result.err.rfind("rolvanta-sim replay: " + (dir / "tour.replay") + ":" + c.message, 0), 0u)
        << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << "one line";
    // A mistake on the last line must stop the run as surely as one on the first, so the whole
    // script is checked before the output folder is made.
    EXPECT_FALSE(fs::exists(dir / "out"));
}

INSTANTIATE_TEST_SUITE_P(Lines, BadScriptTest, ::testing::ValuesIn(BAD_SCRIPTS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReplayScript, KeysByNameAnyCaseOrCode) {
    const struct {
        const char* written;
        // Empty means that the word is no key. Plain digits are read as a code, so "13" is Enter,
        // while the digit key itself is written Digit5. The words 0, 5x and F25 show that a code
        // out of range, a number with a tail and a function key past the last are refused.
        std::optional<std::int32_t> code;
    } cases[] = {
        {"F4", 115}, {"f4", 115}, {"Return", 13}, {"PgDn", 34}, {"Numpad8", 104}, {"Digit5", 53},
        {"A", 65},   {"13", 13},  {"254", 254},   {"0", {}},    {"5x", {}},       {"F25", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(tool::keyCode(c.written), c.code) << c.written;
}

TEST(ReplayCommand, BadUsage) {
    const Result noScript = rolvantaSim({"replay", "--ini", SAMPLE_INI});
    EXPECT_EQ(noScript.exit, 2);
    EXPECT_EQ(noScript.err.rfind("rolvanta-sim replay: which script?", 0), 0u) << noScript.err;
    const Result badSize = rolvantaSim({"replay", TOUR_SCRIPT, "--size", "1280"});
    EXPECT_EQ(badSize.exit, 2);
    EXPECT_NE(badSize.err.find("--size needs WIDTHxHEIGHT"), std::string::npos);
    // Bad usage ends with 2; a settings file that cannot be read is a failed run and ends with 1.
    const Result noIni = rolvantaSim({"replay", TOUR_SCRIPT, "--ini", "/nowhere/Rolvanta.ini"});
    EXPECT_EQ(noIni.exit, 1);
    EXPECT_EQ(noIni.err,
              "rolvanta-sim replay: cannot read settings file /nowhere/Rolvanta.ini: No such file "
              "or directory\n");
}

// Settings files past the read's limits: the plug-in reads as far as its limits go, and
// the replay runs as the game would with what it read.
TEST(ReplayCommand, SettingsFilesPastTheLimits) {
    const TempDir dir;
    const std::string huge = dir.file("huge.ini", contents(SAMPLE_INI));
    // The sample lies within the first 64 KiB, so the tour finds its keys there and the long tail
    // is not reached.
    fs::resize_file(huge, 100u << 20);  // the sample, then a hundred megabytes of NUL bytes
    const std::string endless = dir / "endless.ini";
    fs::create_symlink("/dev/zero", endless);
    const struct {
        std::string ini;
        int exit;
        std::string err;
    } cases[] = {
        {huge, 0, ""},
        {endless, 1,
         "rolvanta-sim replay: " + TOUR_SCRIPT +
             ":7: bActivate has no usable key in the settings file\n"},
    };
    for (const auto& c : cases) {
        const Result result =
            rolvantaSim({"replay", TOUR_SCRIPT, "--ini", c.ini, "--out", dir / "out"});
        EXPECT_EQ(result.exit, c.exit) << c.ini;
        EXPECT_EQ(result.err, c.err) << c.ini;
    }
    // Both cases name the same output folder. The picture comes from the first, and the second,
    // which fails, must leave it there.
    EXPECT_TRUE(fs::exists(dir / "out/6-closed.png"));
}

// ---- bad input, old output, the trace and the temporary folder --------------------

std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    // A folder lists its entries in no fixed order, so they are sorted to be compared with a
    // written list. Names that begin with a dot are included.
    std::sort(names.begin(), names.end());
    return names;
}

// TMPDIR names a folder of the test's own while the object lives, so that the tool's
// temporary folders can be seen.
class OwnTmpdir {
public:
    // dir_ is declared first, so its folder exists before path_ is built from it, and it is made
    // while TMPDIR still has its old value.
    OwnTmpdir() : path_(dir_ / "tmp") {
        fs::create_directory(path_);
        const char* previous = std::getenv("TMPDIR");
        // Copied at once, because the setenv below may invalidate the pointer that getenv gave.
        if (previous != nullptr) previous_ = previous;
        hadPrevious_ = previous != nullptr;
        setenv("TMPDIR", path_.c_str(), 1);
    }
    ~OwnTmpdir() {
        // An unset variable and an empty one are different things, so the flag decides and not the
        // text. This body runs before the members are destroyed, so TMPDIR no longer points into
        // the folder when that goes.
        if (hadPrevious_) {
            setenv("TMPDIR", previous_.c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
    }
    const std::string& path() const { return path_; }

private:
    TempDir dir_;
    std::string path_;
    std::string previous_;
    bool hadPrevious_;
};

const std::string GOOD_SCRIPT = "tap F4\nwait 200\nsnapshot menu\n";

// The files the cases name as {dir}/...
void makeInputs(const TempDir& dir) {
    dir.file("Rolvanta.ini", KEYS);
    dir.file("good.replay", GOOD_SCRIPT);
    fs::create_directory(dir / "folder.replay");
    fs::create_symlink("/dev/zero", dir / "zero.replay");
    // A script of nothing but '#' is a single comment, so at the limit it is valid and does
    // nothing. One byte more must be refused for its length alone.
    dir.file("at-limit.replay", std::string(tool::LONGEST_SCRIPT_BYTES, '#'));
    dir.file("over-limit.replay", std::string(tool::LONGEST_SCRIPT_BYTES + 1, '#'));
    // The length is given so that the NUL stays in the text; the 14 bytes end just before the last
    // newline.
    dir.file("nul.replay", std::string("tap F4\nta\0p F4\n", 14));
    dir.file("bom.replay", "\xEF\xBB\xBF" + GOOD_SCRIPT);
    dir.file("a-file", "");
    fs::create_directory(dir / "others");
    dir.file("others/notes.txt", "mine");
    fs::create_directory(dir / "ini-folder");
}

std::string expanded(std::string text, const TempDir& dir) {
    // The search starts from the beginning each time and ends when no mark is left, so the
    // folder's path must not contain the mark itself.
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
    // The extra words come after the usual ones, so a second --out replaces the first: the last
    // one given counts. A row can thus change one option and keep the rest.
    words.insert(words.end(), WITH_INI.begin(), WITH_INI.end());
    words.insert(words.end(), more.begin(), more.end());
    return words;
}

// Exit 1 is a run that failed, 2 is bad usage and 3 is play without a display. The last row also
// names a settings file that does not exist and still expects the message about the display, so
// the display is looked for first. The two rows at the script limit differ by a single byte.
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
    // The inputs are made before TMPDIR changes, so they lie outside the folder that must be empty
    // at the end.
    makeInputs(dir);
    const OwnTmpdir tmp;
    // Set after OwnTmpdir has saved the caller's value, which its destructor puts back in this
    // case too.
    if (c.tmpdir != nullptr) setenv("TMPDIR", expanded(c.tmpdir, dir).c_str(), 1);
    // A machine with a screen would otherwise open a window in the play row. Both variables stay
    // unset for the tests that run later in this process.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    std::vector<std::string> words;
    for (const std::string& word : c.words) words.push_back(expanded(word, dir));

    const Result result = rolvantaSim(words);
    EXPECT_EQ(result.exit, c.exit) << result.err;
    const std::string& shown = c.exit == 0 ? result.out : result.err;
    EXPECT_EQ(shown.substr(0, shown.find('\n')), expanded(c.firstLine, dir)) << shown;
    // The count is limited to failed runs, since a message about usage may take more lines.
    if (c.exit == 1) {
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << "one line";
    }
    EXPECT_EQ(filesIn(tmp.path()), std::vector<std::string>{});
    if (c.exit != 0) {
        EXPECT_FALSE(fs::exists(dir / "out"));
    }
    // The row that names this folder as its output is refused, and a file that replay did not
    // write must survive the refusal.
    EXPECT_TRUE(fs::exists(dir / "others/notes.txt"));
}

INSTANTIATE_TEST_SUITE_P(Inputs, BadInputTest, ::testing::ValuesIn(INPUT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReplayCommand, ClearsWhatAnEarlierReplayWroteInItsFolder) {
    const TempDir dir;
    const std::string ini = dir.file("Rolvanta.ini", KEYS);
    const std::string out = dir / "out";
    ASSERT_EQ(rolvantaSim({"replay", dir.file("1.replay", "tap F4\nwait 200\nsnapshot first\n"),
                           "--ini", ini, "--out", out})
                  .exit,
              0);
    const std::vector<std::string> first = {".rolvanta-replay", "first.png", "summary.txt",
                                            "trace.txt"};
    EXPECT_EQ(filesIn(out), first);

    ASSERT_EQ(rolvantaSim({"replay", dir.file("2.replay", "wait 100\nsnapshot second\n"), "--ini",
                           ini, "--out", out, "--no-trace"})
                  .exit,
              0);
    // The first run listed its files in .rolvanta-replay, and the second removes them before it
    // writes its own. trace.txt has to go although no new one replaces it, or the folder would
    // show the trace of another run.
    const std::vector<std::string> second = {".rolvanta-replay", "second.png", "summary.txt"};
    EXPECT_EQ(filesIn(out), second);
    EXPECT_NE(contents(out + "/summary.txt").find("trace: left out (--no-trace)\n"),
              std::string::npos);
}

TEST(ReplayTrace, StringsAreQuotedAndEscaped) {
    const TempDir dir;
    const std::string ini =
        dir.file("Rolvanta.ini", std::string(KEYS) + "Model_1_FoV=A\"B\\C\x1B[31m\n");
    ASSERT_EQ(rolvantaSim({"replay", dir.file("wait.replay", "wait 100\n"), "--ini", ini, "--out",
                           dir / "out"})
                  .exit,
              0);
    const std::string trace = contents(dir / "out/trace.txt");
    EXPECT_NE(trace.find(" hashModelName(\"A\\\"B\\\\C\\x1B[31m\")\n"), std::string::npos)
        << trace.substr(0, 2000);
    // The raw byte must appear nowhere, since a terminal showing the trace would obey it.
    EXPECT_EQ(trace.find('\x1B'), std::string::npos);
}

TEST(ReplayTrace, StopsAtItsLimitWithANote) {
    const TempDir dir;
    const std::string ini = dir.file("Rolvanta.ini", KEYS);
    // The main menu open for five seconds: some 300 frames of about 230 calls.
    const Result result = rolvantaSim({"replay", dir.file("long.replay", "tap F4\nwait 5000\n"),
                                       "--ini", ini, "--out", dir / "out", "--trace-limit", "1"});
    ASSERT_EQ(result.exit, 0) << result.err;
    const std::string trace = contents(dir / "out/trace.txt");
    // Finds the start of the last line. The search begins two bytes from the end to pass over the
    // final newline, and 300 frames of 230 calls are about 69000 lines, which pass 1 MiB at little
    // more than 15 bytes each.
    const std::size_t note = trace.rfind('\n', trace.size() - 2) + 1;
    // The calls written before the note stay within the limit; the note itself may go past it.
    EXPECT_LE(note, std::size_t{1} << 20);
    EXPECT_EQ(trace.substr(note).rfind(
                  "# trace stopped at its limit of 1 MiB (--trace-limit MIB, or --no-trace to "
                  "leave it out): the calls from frame ",
                  0),
              0u)
        << trace.substr(note);
    EXPECT_NE(result.out.find("calls: it stopped at its limit of 1 MiB)\n"), std::string::npos)
        << result.out;
}

struct SignalCase {
    const char* name;
    int signal;
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

// Used twice: as the cases of the test, and as the signals that the child gets back at their
// defaults. A signal added here is covered in both places.
constexpr SignalCase ENDING_SIGNALS[] = {
    {"Interrupt", SIGINT}, {"Terminate", SIGTERM}, {"HangUp", SIGHUP}};

// rolvanta-sim itself, with TMPDIR set, the signals at their defaults (a test runner
// in the background may ignore SIGINT) and its output to /dev/null.
pid_t spawnRolvantaSim(const std::vector<std::string>& arguments, const std::string& tmpdir) {
    std::vector<std::string> words = {ROLVANTA_SIM};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of words, which must not change or go until the child
    // is started. The same holds for envp and environment.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = {"TMPDIR=" + tmpdir};
    for (char** variable = environ; *variable != nullptr; ++variable) {
        // The inherited TMPDIR is left out, so the child finds one value only, and the environment
        // of the test itself stays as it is.
        if (std::string_view(*variable).rfind("TMPDIR=", 0) != 0) environment.push_back(*variable);
    }
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const SignalCase& c : ENDING_SIGNALS) sigaddset(&defaults, c.signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // Without this flag the set of signals given above would have no effect.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    // posix_spawn returns the error number itself, so errno is not consulted below.
    const int error = posix_spawn(&child, argv[0], &files, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        throw std::runtime_error("cannot start " + words[0] + ": " + std::strerror(error));
    return child;
}

// A child process, killed and waited for when the object goes unless it has ended.
class ChildProcess {
public:
    explicit ChildProcess(pid_t pid) : pid_(pid) {}
    ~ChildProcess() {
        // Once the child has been waited for, its number may belong to another process, so it must
        // not be signalled again.
        if (ended_) return;
        kill(pid_, SIGKILL);
        // A killed child stays in the process table until it is waited for.
        waitpid(pid_, nullptr, 0);
    }
    // A copy would kill and wait for the same process a second time.
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    // waitpid's answer.
    pid_t wait(int& status, int options = 0) {
        const pid_t answer = waitpid(pid_, &status, options);
        // With WNOHANG the answer is 0 while the child still runs, and on failure it is -1;
        // neither counts as its end.
        ended_ = ended_ || answer == pid_;
        return answer;
    }

private:
    pid_t pid_;
    bool ended_ = false;
};

class EndedBySignal : public ::testing::TestWithParam<SignalCase> {};

// A replay of hours of frames, ended by the signal once it runs: the process ends as
// the signal ends it, and its temporary folder is gone.
TEST_P(EndedBySignal, RemovesTheTemporaryFolder) {
    const TempDir dir;
    const std::string tmp = dir / "tmp";
    fs::create_directory(tmp);
    std::string script = "tap F4\n";
    // One wait may last 60000 ms at most, so 300 of them are needed for five hours of simulated
    // time. The replay is then still running when the signal arrives, and --no-trace keeps it from
    // writing a large file meanwhile.
    for (int i = 0; i < 300; ++i) script += "wait 60000\n";
    ChildProcess child(
        spawnRolvantaSim({"replay", dir.file("hours.replay", script), "--ini",
                          dir.file("Rolvanta.ini", KEYS), "--out", dir / "out", "--no-trace"},
                         tmp));
    // The list of the files to come is written once the folder and the handlers are in
    // place, just before the frames start.
    int status = 0;
    while (!fs::exists(dir / "out/.rolvanta-replay")) {
        // Looks at the child without blocking. If it has ended, the awaited file may never come,
        // and the test fails here instead of looping on.
        if (child.wait(status, WNOHANG) == child.pid())
            FAIL() << "rolvanta-sim ended before the signal, status " << status;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(filesIn(tmp).size(), 1u) << "the temporary folder while it runs";
    kill(child.pid(), GetParam().signal);
    ASSERT_EQ(child.wait(status), child.pid());
    // The child has to die of the signal. Cleaning up and then leaving with an exit status of its
    // own would not pass, because whoever started it could no longer tell what ended it.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().signal)
        << "status " << status;
    EXPECT_EQ(filesIn(tmp), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedBySignal, ::testing::ValuesIn(ENDING_SIGNALS),
                         [](const auto& info) { return std::string(info.param.name); });

// The panel's settings follow the plug-in: the activate key keeps its last key when its
// line goes or the file cannot be read; the other keys are unbound at once.
TEST(SettingsWatch, HoldsWhatThePluginHolds) {
    const TempDir dir;
    const std::string ini = dir.file("Rolvanta.ini", KEYS);
    tool::SettingsWatch watch(ini);
    struct Step {
        const char* what;
        void (*change)(const std::string& ini);
        tool::HeldBinding activate, select;
        bool problem;
    };
    const Step steps[] = {
        {"as written", [](const std::string&) {}, {115, 1, false}, {13, 2, false}, false},
        {"both lines gone",
         [](const std::string& path) { std::ofstream(path) << "bBack: 8\n"; },
         {115, 0, true},
         {KEY_UNBOUND, 0, false},
         false},
        {"a directory",
         [](const std::string& path) { fs::remove(path), fs::create_directory(path); },
         {115, 0, true},
         {KEY_UNBOUND, 0, false},
         true},
        {"back again",
         [](const std::string& path) {
             // A directory stands at this path after the step before, so it has to be removed
             // before a file can be written there.
             fs::remove(path), std::ofstream(path) << "bSelect: 9\nbActivate: 116\n";
         },
         {116, 2, false},
         {9, 1, false},
         false},
    };
    for (const Step& step : steps) {
        step.change(ini);
        watch.update();
        for (const auto& [slot, expected] :
             {std::pair{KEY_ACTIVATE, step.activate}, std::pair{KEY_SELECT, step.select}}) {
            const tool::HeldBinding& held = watch.binding(slot);
            EXPECT_EQ(held.code, expected.code) << step.what << ", " << KEY_BINDING_NAMES[slot];
            EXPECT_EQ(held.line, expected.line) << step.what << ", " << KEY_BINDING_NAMES[slot];
            EXPECT_EQ(held.kept, expected.kept) << step.what << ", " << KEY_BINDING_NAMES[slot];
        }
        // Missing lines are no problem to report; a file that cannot be read is.
        EXPECT_EQ(watch.problem().empty(), !step.problem) << step.what << ": " << watch.problem();
    }
}

// ---- play --------------------------------------------------------------------------

// Of a key whose key code is its scancode's: without a display SDL has no keymap.
SDL_Event keyEvent(Uint32 type, SDL_Scancode key) {
    SDL_Event event = {};
    event.type = type;
    event.key.keysym.scancode = key;
    event.key.keysym.sym = SDL_SCANCODE_TO_KEYCODE(key);
    return event;
}

// Key events as a window gets them between two frames, without a display: what the
// plug-in finds held at each of the frames that follow.
TEST(PlayCommand, EveryKeyTappedIsDownForAFrame) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    sim::Host& host = tool::startPlugin();
    // Each set holds the virtual keys down at one frame. Two taps queued together are spread out:
    // F4 alone, then Down alone, then nothing. Both Shift keys give the code 16, so letting one go
    // leaves it down while the other is held.
    const struct {
        const char* name;
        std::vector<SDL_Event> events;
        std::vector<std::set<std::int32_t>> frames;
    } cases[] = {
        {"a tap within one frame",
         {keyEvent(SDL_KEYDOWN, SDL_SCANCODE_F4), keyEvent(SDL_KEYUP, SDL_SCANCODE_F4)},
         {{115}, {}}},
        {"two taps within one frame",
         {keyEvent(SDL_KEYDOWN, SDL_SCANCODE_F4), keyEvent(SDL_KEYUP, SDL_SCANCODE_F4),
          keyEvent(SDL_KEYDOWN, SDL_SCANCODE_DOWN), keyEvent(SDL_KEYUP, SDL_SCANCODE_DOWN)},
         {{115}, {40}, {}}},
        {"a key held on", {keyEvent(SDL_KEYDOWN, SDL_SCANCODE_F4)}, {{115}, {115}}},
        {"both Shift keys, one let go",
         {keyEvent(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT), keyEvent(SDL_KEYDOWN, SDL_SCANCODE_RSHIFT),
          keyEvent(SDL_KEYUP, SDL_SCANCODE_LSHIFT)},
         {{16}, {16}}},
    };
    for (const auto& c : cases) {
        tool::HeldKeys held(host);
        // Made once for each case and handed to takeEvents at every frame, so an event that one
        // frame leaves here reaches the next.
        std::optional<SDL_Event> waiting;
        // SDL copies the event into its queue, so pushing the loop's own copy is enough.
        for (SDL_Event event : c.events) SDL_PushEvent(&event);
        for (std::size_t frame = 0; frame < c.frames.size(); ++frame) {
            EXPECT_TRUE(tool::takeEvents(held, waiting));
            EXPECT_EQ(held.virtualKeys(), c.frames[frame]) << c.name << ", frame " << frame;
        }
        // The host is shared by the cases. Keys still held, or events still queued, would show up
        // in the first frame of the next one.
        held.releaseAll();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST(PlayCommand, ControlsShowTheKeysOfTheSettingsFile) {
    // The last slot holds 1, a mouse button, which a keyboard cannot send, so the controls list
    // bInto as having no key although the file gives it a number.
    const KeyBindings bindings = {{115, 13, 8, 38, 40, 37, 39, 1}};
    std::ostringstream out;
    tool::printControls(bindings, "/games/Rolvanta.ini", out);
    const std::string text = out.str();
    EXPECT_EQ(text.rfind("rolvanta-sim play: the window is open. With it in focus, the keys of "
                         "/games/Rolvanta.ini:\n",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("  bActivate  115 (F4)         opens the main menu\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("  bInto      no key           creates a vehicle and seats you\n"),
              std::string::npos)
        << "a mouse button is no key\n"
        << text;
    EXPECT_NE(text.find("To quit, close the window or press Ctrl-C here."), std::string::npos)
        << text;
}

TEST(PlayCommand, WithoutADisplaySaysSoAndPointsToReplay) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // The settings file is a good one here, so the missing display is the only reason to stop. The
    // whole message is compared, with its final newline.
    const Result result = rolvantaSim({"play", "--ini", SAMPLE_INI});
    EXPECT_EQ(result.exit, 3);
    EXPECT_EQ(result.err,
              "rolvanta-sim play: no display to open a window on (neither DISPLAY nor "
              "WAYLAND_DISPLAY is set); "
              "'rolvanta-sim replay SCRIPT' makes pictures without one\n");
}

}  // namespace
