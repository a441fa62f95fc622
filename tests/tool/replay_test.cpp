// rolvanta-sim replay: the demo tour's pictures looked at pixel by pixel, its summary
// and trace, scripts, and a folder an earlier replay wrote.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "harness/panel.h"
#include "menu/menu_line.h"
#include "tests/tool/tool_test.h"
#include "toolkit/keys.h"
#include "tools/commands.h"
#include "tools/script.h"

namespace {

using namespace tooltest;

// Runs the replay command inside the test program and checks what it leaves behind: exit codes,
// printed text, pictures, the summary and the trace. The demo tour is replayed once for its whole
// suite, and the tests of that suite read the shared folder and result, loading the pictures
// through a small wrapper that gives single pixels and counts over boxes. The other replay tests
// make folders of their own, so their order does not matter. Several tests walk a table of cases,
// where a row holds the input and the answer expected.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
// GoogleTest prints a value through this operator, so a failed pixel check shows the two colours
// as numbers instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Being constexpr lets the colours below, and the pixel table built from them, be compile-time
// constants.
constexpr Rgb rgbOf(Colour colour) { return {colour.red, colour.green, colour.blue}; }

constexpr Rgb BLACK = rgbOf(MENU_BLACK);
constexpr Rgb WHITE = rgbOf(MENU_WHITE);
constexpr Rgb ENTRY = rgbOf(MENU_RED);  // a plain line's rectangle, the highlighted line's text
constexpr Rgb BACKDROP = rgbOf(harness::BACKDROP);

class Picture {
public:
    // Throws when the file cannot be loaded, so a missing picture fails the test that asked for it
    // with its path in the message.
    explicit Picture(const std::string& path) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (loaded == nullptr) throw std::runtime_error("cannot load " + path);
        // Whatever pixel format the file decodes to, the copy has three bytes a pixel in the order
        // red, green, blue, which is the layout at() counts on. The loaded surface is then no
        // longer needed.
        surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
        SDL_FreeSurface(loaded);
    }
    ~Picture() { SDL_FreeSurface(surface_); }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    // The coordinates are not checked against the picture's size: callers must stay inside it.
    Rgb at(int x, int y) const {
        // Rows are stepped by the pitch, not by width times 3, because SDL may pad the end of a
        // row. Pixel (2, 1) is at one pitch plus 6 bytes.
        const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 3;
        return {p[0], p[1], p[2]};
    }
    // How many pixels of the box from (x0, y0) to (x1, y1), ends excluded, are not `colour`.
    int countOther(int x0, int y0, int x1, int y1, Rgb colour) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            // The comparison adds 1 for a pixel of another colour and 0 otherwise.
            for (int x = x0; x < x1; ++x) n += !(at(x, y) == colour);
        }
        return n;
    }
    // How many pixels of the box are nearer to `colour` than to `other`.
    int countNearer(int x0, int y0, int x1, int y1, Rgb colour, Rgb other) const {
        // The sum of the three channels' differences. A grey of (200, 200, 200) is 600 from black
        // and 165 from white, so it counts as nearer to white. The comparison below is strict: a
        // pixel equally far from both is not counted.
        const auto distance = [](Rgb a, Rgb b) {
            return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        };
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x)
                n += distance(at(x, y), colour) < distance(at(x, y), other);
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
    // GoogleTest calls this once before the first test of the suite, while each test gets a
    // fixture object of its own. That is why the folder and the result are static. Tests must only
    // read them, as the next test sees the same files.
    static void SetUpTestSuite() {
        out_ = std::make_unique<TempDir>();
        // The size is fixed because the pixel positions in the tests below hold for this screen
        // only.
        result_ =
            std::make_unique<Result>(rolvantaSim({"replay", TOUR_SCRIPT, "--ini", SAMPLE_INI,
                                                  "--out", *out_ / "tour", "--size", "1280x720"}));
    }
    // Lets go of the folder and the result when the suite's last test is over, not at the
    // program's end.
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

// The points follow from the line spacing. The highlighted first line covers y = 22 to 42, so 32
// is its middle; the next line starts at 42 and is checked at 54; Favorites, eight lines further,
// at 54 + 8 * 20 = 214. DODO is the third line, from 62 to 82, so it is checked at 72. The x
// values of 200 and 240 lie to the right of the captions and left of the rectangles' edge at 260,
// so the rectangle's own colour is met there, not a glyph's.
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
    // The panel adds to the width of the screen asked for and leaves its height alone.
    EXPECT_EQ(picture.width(), 1280 + harness::PANEL_WIDTH);
    EXPECT_EQ(picture.height(), 720);
}

TEST_F(TourReplay, PicturesShowTheMenuAsDrawn) {
    for (const PixelCase& c : TOUR_PIXELS) {
        const Picture picture(file(c.picture));
        EXPECT_EQ(picture.at(c.x, c.y), c.colour) << c.picture << ": " << c.what;
    }
}

// The README's pictures of the tour are this replay's, pixel for pixel: a change to what
// the menu or the panel draws shows there too once they are copied anew from a replay.
TEST_F(TourReplay, TheReadmesPicturesAreTheTours) {
    const struct {
        const char* readme;
        const char* replay;
    } pictures[] = {{"tour-main-menu.png", "1-main-menu.png"},
                    {"tour-planes-dodo.png", "3-dodo-highlighted.png"},
                    {"tour-after-into.png", "4-after-into.png"}};
    for (const auto& p : pictures) {
        SCOPED_TRACE(std::string("docs/") + p.readme + " against the tour's " + p.replay);
        const Picture readme(SOURCE_DIR + "/docs/" + p.readme), replay(file(p.replay));
        // The sizes must agree before the loop, since at() reads both pictures at the same
        // coordinates without a bounds check. ASSERT leaves the test here if they differ.
        ASSERT_EQ(readme.width(), replay.width());
        ASSERT_EQ(readme.height(), replay.height());
        // Differences are counted and checked once, so a changed picture gives a single failure
        // with the number of pixels instead of one failure for each pixel.
        int differing = 0;
        for (int y = 0; y < replay.height(); ++y) {
            for (int x = 0; x < replay.width(); ++x)
                differing += !(readme.at(x, y) == replay.at(x, y));
        }
        EXPECT_EQ(differing, 0);
    }
}

// Texts are drawn after every rectangle: the captions show on their lines, the
// highlighted one included, which is drawn last, each in a colour of its own against its
// line's: the glyphs' pixels lean to the text's colour, which is not the line's.
TEST_F(TourReplay, TextsAreOverTheRectangles) {
    const Picture picture(file("1-main-menu.png"));
    // Each box lies within its own line and around its caption: Bikes is looked for from y = 23 to
    // 41, inside the highlighted rectangle's 22 to 42, so neighbouring lines add nothing to the
    // counts.
    const struct {
        const char* what;
        int x0, y0, x1, y1;
        Rgb line, text;
    } captions[] = {{"MIRKOVA on the title bar", 10, 0, 130, 20, BLACK, WHITE},
                    {"Bikes on the highlighted line", 10, 23, 70, 41, WHITE, ENTRY},
                    {"Cars, Vans, Trucks A on its line", 10, 44, 150, 60, ENTRY, WHITE}};
    for (const auto& c : captions) {
        SCOPED_TRACE(c.what);
        // With equal colours no pixel could be nearer to one than to the other, and the count two
        // lines below would be 0 whatever was drawn.
        EXPECT_NE(c.text, c.line);
        // More than 50 pixels must differ from the line's colour. The Bikes box holds 60 * 18 =
        // 1080, so a few stray pixels are not enough, and a covered caption fails.
        EXPECT_GT(picture.countOther(c.x0, c.y0, c.x1, c.y1, c.line), 50);
        // Smoothed glyph edges are mixtures of two colours, so the text is recognised by which
        // colour its pixels lean to, not by an exact match.
        EXPECT_GT(picture.countNearer(c.x0, c.y0, c.x1, c.y1, c.text, c.line), 50);
    }
    const Picture closed(file("6-closed.png"));
    // The box takes in the whole area the menu had: its rectangles ended at x = 260, and the last
    // line was looked at around y = 214.
    EXPECT_EQ(closed.countOther(0, 0, 300, 300, BACKDROP), 0) << "nothing once the menu is closed";
}

TEST_F(TourReplay, SummaryAndTrace) {
    const std::string summary = contents(file("summary.txt"));
    EXPECT_NE(summary.find("MIRKOVA\n"), std::string::npos) << summary;
    EXPECT_LT(summary.find("MIRKOVA\n"), summary.find("Planes\n")) << summary;
    EXPECT_NE(summary.find("DODO at (100.0, 205.0, 30.0), heading 90.0, player at the wheel"),
              std::string::npos)
        << summary;
    // rfind with position 0 can match only at the start, so this asks whether the output begins
    // with the summary; more text may follow it.
    EXPECT_EQ(result_->out.rfind(summary, 0), 0u) << "the summary is printed too";

    const std::string trace = contents(file("trace.txt"));
    // The space before the name and the line end after the bracket pin the whole call: a longer
    // name ending in the same letters, or further arguments, would not match.
    EXPECT_NE(
        trace.find(
            " playFrontendSound(-1, \"NAV_UP_DOWN\", \"HUD_FRONTEND_DEFAULT_SOUNDSET\", 0)\n"),
        std::string::npos);
    EXPECT_NE(trace.find(" selectTextScale(0, 0.35)\n"), std::string::npos);
    EXPECT_NE(trace.find(" hashModelName(\"DODO\")\n"), std::string::npos);
    EXPECT_NE(trace.find(" scriptWait(0)\n"), std::string::npos);
    // A trace line opens with the frame's number and then the tick. The newline in front ensures
    // that 1 is the whole frame number and not the end of 11 or 21.
    EXPECT_NE(trace.find("\n1 1000000 "), std::string::npos) << "frame 1 at the host's first tick";
}

struct ScriptCase {
    const char* name;
    const char* script;
    const char* message;  // after "tour.replay:"
};

// Makes GoogleTest describe a failing case by its name instead of dumping the struct's bytes.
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
    {"MouseButtonByName", "tap MouseLeft\n",
     "1: 'MouseLeft' is a mouse button (code 1): the game forwards keyboard messages only, so "
     "the plug-in never gets it"},
    {"MouseButtonByCode", "wait 100\npress 5\n", "2: '5' is a mouse button (code 5)"},
    {"UnboundButton", "tap bActivate\ntap bRight\n",
     "2: bRight has no usable key in the settings file"},
};

class BadScriptTest : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(BadScriptTest, IsReportedWithItsLineAndNothingIsWritten) {
    const ScriptCase& c = GetParam();
    const TempDir dir;
    // bRight's 300 is deliberately no usable key code, while bActivate's 115 is one, so the
    // UnboundButton script passes its first line and is refused on the second.
    const std::string ini = dir.file("Rolvanta.ini", "bActivate: 115\nbSelect: 13\nbRight: 300\n");
    const Result result = rolvantaSim(
        {"replay", dir.file("tour.replay", c.script), "--ini", ini, "--out", dir / "out"});
    EXPECT_EQ(result.exit, 1);
    EXPECT_EQ(
        result.err.rfind("rolvanta-sim replay: " + (dir / "tour.replay") + ":" + c.message, 0), 0u)
        << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << "one line";
    // The whole script is checked before any output: in SnapshotTwice the first two lines are
    // valid, and still no folder appears.
    EXPECT_FALSE(fs::exists(dir / "out"));
}

// The case's name becomes the end of the test's name, so names in the table must be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Lines, BadScriptTest, ::testing::ValuesIn(BAD_SCRIPTS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReplayScript, KeysByNameAnyCaseOrCode) {
    // An empty code means the word names no key. Bare digits are read as a code, so the 5 on the
    // digit row has to be written Digit5, which gives 53. 254 is the highest code accepted here,
    // 255 being refused in the table above.
    const struct {
        const char* written;
        std::optional<std::int32_t> code;
    } cases[] = {
        {"F4", 115},
        {"f4", 115},
        {"Return", 13},
        {"PgDn", 34},
        {"Numpad8", 104},
        {"Digit5", 53},
        {"A", 65},
        {"13", 13},
        {"254", 254},
        {"0", {}},
        {"5x", {}},
        {"F25", {}},
        {"NumpadSeparator", 108},
        {"IsoBackslash", 226},
    };
    for (const auto& c : cases) EXPECT_EQ(tool::keyCode(c.written), c.code) << c.written;
}

TEST(ReplayCommand, BadUsage) {
    const Result noScript = rolvantaSim({"replay", "--ini", SAMPLE_INI});
    // Mistakes in the command line end with 2; a settings file that cannot be read, further down,
    // ends with 1.
    EXPECT_EQ(noScript.exit, 2);
    EXPECT_EQ(noScript.err.rfind("rolvanta-sim replay: which script?", 0), 0u) << noScript.err;
    const Result badSize = rolvantaSim({"replay", TOUR_SCRIPT, "--size", "1280"});
    EXPECT_EQ(badSize.exit, 2);
    EXPECT_NE(badSize.err.find("--size needs WIDTHxHEIGHT"), std::string::npos);
    const Result noIni = rolvantaSim({"replay", TOUR_SCRIPT, "--ini", "/nowhere/Rolvanta.ini"});
    EXPECT_EQ(noIni.exit, 1);
    EXPECT_EQ(noIni.err,
              "rolvanta-sim replay: cannot read settings file /nowhere/Rolvanta.ini: No such file "
              "or directory\n");
}

// On a terminal a replay shows how far its frames have come, and clears the line at the
// end; elsewhere its error output stays empty.
TEST(ReplayCommand, ProgressOnATerminalOnly) {
    const TempDir dir;
    const std::vector<std::string> words = {"replay",    dir.file("two.replay", "wait 2000\n"),
                                            "--ini",     dir.file("Rolvanta.ini", KEYS),
                                            "--out",     dir / "out",
                                            "--no-trace"};
    std::ostringstream out, terminal;
    // Called directly, not through rolvantaSim, so that the last argument can tell the command
    // that its error stream is a terminal while the text is caught in a string.
    ASSERT_EQ(tool::runRolvantaSim(words, out, terminal, true), 0) << terminal.str();
    EXPECT_EQ(terminal.str().rfind("\rreplay: ", 0), 0u) << terminal.str();
    // The total is the script's simulated time: wait 2000 is 2.0 s.
    EXPECT_NE(terminal.str().find(" s of 2.0 s simulated, "), std::string::npos) << terminal.str();
    // The carriage return goes back to the start of the line and the escape sequence erases from
    // there to its end, so no progress text is left on screen.
    EXPECT_TRUE(terminal.str().ends_with("\r\033[K")) << terminal.str();
    // The same words run again without the terminal setting, so the flag alone makes the
    // difference.
    EXPECT_EQ(rolvantaSim(words).err, "");
}

// Settings files past the read's limits: the plug-in reads as far as its limits go, and
// the replay runs as the game would with what it read.
TEST(ReplayCommand, SettingsFilesPastTheLimits) {
    const TempDir dir;
    const std::string huge = dir.file("huge.ini", contents(SAMPLE_INI));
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
    // Both cases share the folder. The second one fails, and the pictures of the first are still
    // there afterwards.
    EXPECT_TRUE(fs::exists(dir / "out/6-closed.png"));
}

TEST(ReplayCommand, ClearsWhatAnEarlierReplayWroteInItsFolder) {
    const TempDir dir;
    const std::string ini = dir.file("Rolvanta.ini", KEYS);
    const std::string out = dir / "out";
    ASSERT_EQ(rolvantaSim({"replay", dir.file("1.replay", "tap F4\nwait 200\nsnapshot first\n"),
                           "--ini", ini, "--out", out})
                  .exit,
              0);
    // filesIn sorts the names, so the one with a leading dot comes first.
    const std::vector<std::string> first = {".rolvanta-replay", "first.png", "summary.txt",
                                            "trace.txt"};
    EXPECT_EQ(filesIn(out), first);

    ASSERT_EQ(rolvantaSim({"replay", dir.file("2.replay", "wait 100\nsnapshot second\n"), "--ini",
                           ini, "--out", out, "--no-trace"})
                  .exit,
              0);
    // The second run makes neither first.png nor trace.txt, so their absence shows that the old
    // files were removed and not merely overwritten.
    const std::vector<std::string> second = {".rolvanta-replay", "second.png", "summary.txt"};
    EXPECT_EQ(filesIn(out), second);
    EXPECT_NE(contents(out + "/summary.txt").find("trace: left out (--no-trace)\n"),
              std::string::npos);
}

// How many frames each action runs, as the trace's frame numbers show: a tap holds its
// key 3 frames, a wait runs the whole 16 ms frames in its time, and at least one.
TEST(ReplayScript, ActionsRunTheirFrames) {
    // Worked in frames of 16 ms: 40 / 16 is 2.5, so 2 frames run; 10 ms holds no whole frame and
    // is raised to 1; 200 / 16 is 12.5, so 12; a tap's 3 and the 3 of 48 ms make 6.
    const struct {
        const char* script;
        std::size_t frames;
    } cases[] = {
        {"tap F4\n", 3},  {"wait 40\n", 2},     {"wait 10\n", 1},
        {"wait 16\n", 1}, {"wait 200ms\n", 12}, {"tap F4\nwait 48\n", 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const TempDir dir;
        ASSERT_EQ(rolvantaSim({"replay", dir.file("a.replay", c.script), "--ini",
                               dir.file("Rolvanta.ini", KEYS), "--out", dir / "out"})
                      .exit,
                  0);
        std::istringstream trace(contents(dir / "out/trace.txt"));
        // A frame makes many calls and so has many lines; the set keeps each frame number once,
        // and its size is the number of frames.
        std::set<std::string> frames;
        for (std::string line; std::getline(trace, line);) {
            // Lines starting with # are notes, not calls. From the others the text up to the first
            // space is taken, so a line opening with 1 1000000 gives 1.
            if (!line.starts_with("#")) frames.insert(line.substr(0, line.find(' ')));
        }
        EXPECT_EQ(frames.size(), c.frames);
    }
}

TEST(ReplayTrace, StringsAreQuotedAndEscaped) {
    const TempDir dir;
    // The model's name holds a quote, a backslash and an escape character, the three kinds of
    // character the trace has to rewrite. The hex escape ends at the bracket, which is no hex
    // digit.
    const std::string ini =
        dir.file("Rolvanta.ini", std::string(KEYS) + "Model_1_FoV=A\"B\\C\x1B[31m\n");
    ASSERT_EQ(rolvantaSim({"replay", dir.file("wait.replay", "wait 100\n"), "--ini", ini, "--out",
                           dir / "out"})
                  .exit,
              0);
    const std::string trace = contents(dir / "out/trace.txt");
    EXPECT_NE(trace.find(" hashModelName(\"A\\\"B\\\\C\\x1B[31m\")\n"), std::string::npos)
        << trace.substr(0, 2000);
    // The raw escape character must be nowhere in the file, or showing the trace on a terminal
    // would change its colours.
    EXPECT_EQ(trace.find('\x1B'), std::string::npos);
}

TEST(ReplayTrace, StopsAtItsLimitWithANote) {
    const TempDir dir;
    const std::string ini = dir.file("Rolvanta.ini", KEYS);
    // The main menu open for five seconds: some 300 frames of about 230 calls.
    const Result result = rolvantaSim({"replay", dir.file("long.replay", "tap F4\nwait 5000\n"),
                                       "--ini", ini, "--out", dir / "out", "--trace-limit", "1"});
    // Reaching the limit is not an error: the replay runs on and ends with 0.
    ASSERT_EQ(result.exit, 0) << result.err;
    const std::string trace = contents(dir / "out/trace.txt");
    // Finds the start of the last line. The search begins at the character before the final
    // newline, so it stops at the newline that ends the line above, and one further is where the
    // note starts.
    const std::size_t note = trace.rfind('\n', trace.size() - 2) + 1;
    // The limit of 1 MiB, 1048576 bytes, holds for the calls written before the note; the note
    // itself may go past it.
    EXPECT_LE(note, std::size_t{1} << 20);
    EXPECT_EQ(trace.substr(note).rfind(
                  "# trace stopped at its limit of 1 MiB (--trace-limit MIB, or --no-trace to "
                  "leave it out): the calls from frame ",
                  0),
              0u)
        << trace.substr(note);
    // The printed summary tells of the cut as well, so it is known without opening the trace.
    EXPECT_NE(result.out.find("calls: it stopped at its limit of 1 MiB)\n"), std::string::npos)
        << result.out;
}

}  // namespace
