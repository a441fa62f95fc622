// rolvanta-sim play: the panel's settings, key events as the window gets them, and
// what it prints with and without a display.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "harness/settings_watch.h"
#include "tests/tool/tool_test.h"
#include "toolkit/keys.h"
#include "tools/commands.h"
#include "tools/play_input.h"

namespace {

using namespace tooltest;

// The panel's settings follow the plug-in: the activate key keeps its last key when its
// line goes or the file cannot be read; the other keys are unbound at once.
TEST(SettingsWatch, HoldsWhatThePluginHolds) {
    const TempDir dir;
    const std::string ini = dir.file("Rolvanta.ini", KEYS);
    harness::SettingsWatch watch(ini);
    // The steps run in order on one file and one watch, so each starts from what the one before
    // left. The changes are plain function pointers, whose lambdas cannot capture anything, and so
    // they get the path as an argument.
    struct Step {
        const char* what;
        void (*change)(const std::string& ini);
        harness::HeldBinding activate, select;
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
             fs::remove(path), std::ofstream(path) << "bSelect: 9\nbActivate: 116\n";
         },
         {116, 2, false},
         {9, 1, false},
         false},
    };
    for (const Step& step : steps) {
        step.change(ini);
        // The file is changed first and update() called after it, so each step checks what a
        // single update makes of the change.
        watch.update();
        for (const auto& [slot, expected] :
             {std::pair{KEY_ACTIVATE, step.activate}, std::pair{KEY_SELECT, step.select}}) {
            const harness::HeldBinding& held = watch.binding(slot);
            EXPECT_EQ(held.code, expected.code) << step.what << ", " << KEY_BINDING_NAMES[slot];
            EXPECT_EQ(held.line, expected.line) << step.what << ", " << KEY_BINDING_NAMES[slot];
            EXPECT_EQ(held.kept, expected.kept) << step.what << ", " << KEY_BINDING_NAMES[slot];
        }
        // Lines that are gone are no problem to report, only a file that cannot be read is: the
        // second step expects an empty text, the third does not.
        EXPECT_EQ(watch.problem().empty(), !step.problem) << step.what << ": " << watch.problem();
    }
}

// ---- play --------------------------------------------------------------------------

// Of a key whose key code is its scancode's: without a display SDL has no keymap.
SDL_Event keyEvent(Uint32 type, SDL_Scancode key) {
    SDL_Event event = {};
    event.type = type;
    event.key.keysym.scancode = key;
    // The macro gives the right key code for keys without a character, such as F4, Down and Shift.
    // A letter's key code is the character itself, so this helper does not suit letters.
    event.key.keysym.sym = SDL_SCANCODE_TO_KEYCODE(key);
    return event;
}

// Key events as a window gets them between two frames, without a display: what the
// plug-in finds held at each of the frames that follow.
TEST(PlayCommand, EveryKeyTappedIsDownForAFrame) {
    // The event queue alone is started, which needs no display, so the test can also run where no
    // window can be opened.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    sim::Host& host = harness::startPlugin();
    const struct {
        const char* name;
        std::vector<SDL_Event> events;
        // One set of virtual keys for each frame: 115 is F4, 40 is Down, 16 is Shift. All events
        // are queued before the first frame, so in "two taps within one frame" F4 must be down in
        // frame 0, Down only in frame 1, and nothing in frame 2. The two Shift keys share 16,
        // which must stay down while one of them is held.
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
        // Lives outside the loop over the frames, so that what one call of takeEvents leaves in it
        // reaches the next.
        std::optional<SDL_Event> waiting;
        for (SDL_Event event : c.events) SDL_PushEvent(&event);
        for (std::size_t frame = 0; frame < c.frames.size(); ++frame) {
            EXPECT_TRUE(tool::takeEvents(held, waiting));
            EXPECT_EQ(held.virtualKeys(), c.frames[frame]) << c.name << ", frame " << frame;
        }
        // The cases share one host and one event queue. "a key held on" ends with F4 still down,
        // so keys and events are cleared before the next case begins.
        held.releaseAll();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST(PlayCommand, ControlsShowTheKeysOfTheSettingsFile) {
    // The last value, 1, is the left mouse button. It belongs to bInto, which the text must
    // therefore show as having no key.
    const KeyBindings bindings = {{115, 13, 8, 38, 40, 37, 39, 1}};
    std::ostringstream out;
    tool::printControls(bindings, "/games/Rolvanta.ini", out);
    const std::string text = out.str();
    EXPECT_EQ(text.rfind("rolvanta-sim play: the window is open. With it in focus, the keys of "
                         "/games/Rolvanta.ini:\n",
                         0),
              0u)
        << text;
    // The spaces are part of the comparison, so a change to the column widths in printControls
    // shows up here.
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
    // This changes the test process's own environment, so the variables stay unset for tests that
    // run after it in the same process.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    const Result result = rolvantaSim({"play", "--ini", SAMPLE_INI});
    EXPECT_EQ(result.exit, 3);
    // The whole of stderr is compared, the last newline included, so a second line of output would
    // fail the test.
    EXPECT_EQ(result.err,
              "rolvanta-sim play: no display to open a window on (neither DISPLAY nor "
              "WAYLAND_DISPLAY is set); "
              "'rolvanta-sim replay SCRIPT' makes pictures without one\n");
}

}  // namespace
