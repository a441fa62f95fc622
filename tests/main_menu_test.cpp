/*
 * Checks the main menu from the keyboard side: which entry is highlighted, which page opens, and
 * how held or simultaneous keys are timed. After acting on a key the menu goes on drawing for
 * about 150 ms without reading keys. The tests run simulated frames around their key presses and
 * then compare the last drawn screen.
 */
#include <gtest/gtest.h>

#include "tests/fixture.h"

namespace {

using namespace test;
using MainMenu = PluginTest;

TEST_F(MainMenu, ShowsTenEntriesAndEveryOpeningHighlightsBikes) {
    start();
    openMainMenu();
    EXPECT_EQ(screen().entries, MAIN_MENU_ENTRIES);
    EXPECT_EQ(screen().active, 0);
    EXPECT_EQ(host.lastFrame().items.size(), 22u);  // eleven lines, text and rectangle each
    tap(VK_DOWN);
    tap(VK_DOWN);
    EXPECT_EQ(screen().active, 2);
    tap(VK_BACK);
    EXPECT_FALSE(screen().open());
    openMainMenu();
    EXPECT_EQ(screen().active, 0);
}

struct Chord {
    const char* name;
    std::vector<std::uint32_t> keys;
    int active;         // highlighted entry after the chord, -1 when the menu closed
    std::string title;  // what is drawn then
};

void PrintTo(const Chord& c, std::ostream* os) { *os << c.name; }

class MainMenuChords : public PluginTest, public ::testing::WithParamInterface<Chord> {};

TEST_P(MainMenuChords, FirstButtonInPriorityOrderWins) {
    start();
    openMainMenu();
    tap(VK_DOWN);  // on "Cars, Vans, Trucks A"
    // The keys all go down before a frame runs, so one poll sees them together. Where one button
    // beats another the loser is pressed first, so the order of pressing cannot explain the
    // result.
    for (std::uint32_t key : GetParam().keys) host.press(key);
    host.runFor(50);
    for (std::uint32_t key : GetParam().keys) host.release(key);
    host.runFor(600);
    EXPECT_EQ(screen().title, GetParam().title);
    EXPECT_EQ(screen().active, GetParam().active);
}

// Starting on entry 1 tells the outcomes apart: Up gives 0, Down would give 2, and an ignored key
// leaves 1.
INSTANTIATE_TEST_SUITE_P(
    Buttons, MainMenuChords,
    ::testing::Values(
        Chord{"SelectBeatsBack", {VK_BACK, VK_RETURN}, 0, "     Cars, Vans, Trucks A"},
        Chord{"SelectBeatsUp", {VK_UP, VK_RETURN}, 0, "     Cars, Vans, Trucks A"},
        Chord{"BackBeatsUp", {VK_UP, VK_BACK}, -1, ""},
        Chord{"UpBeatsDown", {VK_DOWN, VK_UP}, 0, "     MIRKOVA"},
        Chord{"ActivateIsIgnored", {VK_F4}, 1, "     MIRKOVA"},
        Chord{"LeftAndRightAreIgnored", {VK_LEFT, VK_RIGHT, VK_F}, 1, "     MIRKOVA"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenu, HeldDownMovesOneEntryPer150MsOfDrawing) {
    start();
    openMainMenu();
    host.press(VK_DOWN);
    std::vector<std::uint64_t> moves;
    int active = 0;
    for (int frame = 0; frame < 100; ++frame) {
        host.step();
        if (screen().active != active) {
            active = screen().active;
            moves.push_back(host.elapsedMs());
        }
    }
    ASSERT_GE(moves.size(), 5u);
    // 100 frames of 16 ms make 1600 ms, and 1600 / 150 leaves room for the first move and ten
    // more.
    EXPECT_LE(moves.size(), 11u);
    // 150 ms of drawing, ended by the first frame past it.
    for (std::size_t i = 1; i < moves.size(); ++i) {
        EXPECT_GE(moves[i] - moves[i - 1], 150u);
        EXPECT_LT(moves[i] - moves[i - 1], 150u + 16u);
    }
}

TEST_F(MainMenu, ATapWithinTheFirst150MsIsNeverSeen) {
    start();
    host.press(VK_F4);
    // One frame is enough to open the menu, which gives the single beep; Down then comes and goes
    // inside the wait that follows, so no poll sees it.
    host.step();
    host.release(VK_F4);
    host.press(VK_DOWN);
    host.runFor(100);
    host.release(VK_DOWN);
    host.runFor(500);
    EXPECT_EQ(screen().active, 0);
    EXPECT_EQ(beeps(), 1);
}

struct EntryCase {
    int entry;
    const char* title;
    const char* firstName;
};

TEST_F(MainMenu, EachEntryOpensItsPage) {
    const EntryCase cases[] = {
        {0, "     BIKES", "AKUMA"},
        {1, "     Cars, Vans, Trucks A", "ADDER"},
        {2, "     Cars, Vans, Trucks D", "DILETTANTE"},
        {3, "     Cars, Vans, Trucks M", "MANANA"},
        {4, "     Cars, Vans, Trucks S", "SABREGT"},
        {5, "     Trailers", "ARMYTANKER"},
        {6, "     Boats", "SUBMERSIBLE2"},
        {7, "     Planes", "CARGOPLANE"},
        {8, "     Helis", "ANNIHILATOR"},
        {9, "     Favorites", "ADDER"},
    };
    for (const EntryCase& c : cases) {
        host.reset();
        start();
        openMainMenuEntry(c.entry);
        EXPECT_EQ(screen().title, c.title);
        // Ends the test before entries[0] is read from an empty list.
        ASSERT_FALSE(screen().entries.empty());
        EXPECT_EQ(screen().entries[0], c.firstName);
    }
}

TEST_F(MainMenu, AfterASubMenuTheSameEntryIsHighlightedAndAHeldBackClosesBoth) {
    start();
    openMainMenuEntry(7);
    // Back is not released again. By 50 ms the page has closed, at 150 ms the main menu is still
    // waiting, and by 250 ms it has read the same held key and closed too.
    host.press(VK_BACK);
    host.runFor(50);
    EXPECT_EQ(screen().title, "     MIRKOVA");
    EXPECT_EQ(screen().active, 7);
    const int beepsBefore = beeps();
    host.runFor(100);  // still settling
    EXPECT_EQ(beeps(), beepsBefore);
    EXPECT_TRUE(screen().open());
    host.runFor(100);
    EXPECT_EQ(beeps(), beepsBefore + 1);
    EXPECT_FALSE(screen().open());
}

TEST_F(MainMenu, EditedBindingsTakeEffectAtTheNextPoll) {
    start();
    openMainMenu();
    std::string ini = STANDARD_INI;
    // Swaps the nine characters of the old binding. If the settings lacked that text, find would
    // return npos and replace would throw, so the test cannot pass on an unedited file.
    ini.replace(ini.find("bDown: 40"), 9, "bDown: 83");
    writeIni(ini);
    tap(VK_DOWN);
    EXPECT_EQ(screen().active, 0);
    tap(83);
    EXPECT_EQ(screen().active, 1);
}

}  // namespace
