/*
 * Drives the main menu through simulated key presses and checks what the player gets: the drawn
 * title, entries and highlight, and the beeps. Each test starts the plugin, opens the menu,
 * advances the host in frames or milliseconds and then reads the last screen. Timing matters
 * throughout, because the menu ignores keys for about 150 ms after it opens or moves, and the
 * parameterised tests run one body over tables of key chords and entries.
 */
#include <gtest/gtest.h>

#include "tests/fixture.h"

namespace {

using namespace test;
using MainMenu = PluginTest;

// The highlight is moved to 2 before closing, so the 0 after reopening shows that a closed menu
// forgets its place.
TEST_F(MainMenu, ShowsTenEntriesAndEveryOpeningHighlightsBikes) {
    start();
    openMainMenu();
    EXPECT_EQ(screen().entries, MAIN_MENU_ENTRIES);
    EXPECT_EQ(screen().active, 0);
    EXPECT_EQ(host.lastFrame().items.size(), 22u);  // eleven lines, text and rectangle each
    tap(DOWN_KEY);
    tap(DOWN_KEY);
    EXPECT_EQ(screen().active, 2);
    tap(BACK_KEY);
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

// GoogleTest finds this by argument-dependent lookup and prints the name on a failure instead of
// the struct's raw bytes.
void PrintTo(const Chord& c, std::ostream* os) { *os << c.name; }

class MainMenuChords : public PluginTest, public ::testing::WithParamInterface<Chord> {};

// Starting from entry 1 keeps the outcomes apart: up gives 0, down gives 2 and an ignored key
// leaves 1.
TEST_P(MainMenuChords, FirstButtonInPriorityOrderWins) {
    start();
    openMainMenu();
    tap(DOWN_KEY);  // on "Cars, Vans, Trucks A"
    // No frame runs between the presses, so the menu meets the whole chord in one poll and the
    // order in the list has no effect.
    for (std::uint32_t key : GetParam().keys) host.press(key);
    // Shorter than the 150 ms between moves, so a chord acts once and is released before an opened
    // page starts reading keys.
    host.runFor(50);
    for (std::uint32_t key : GetParam().keys) host.release(key);
    host.runFor(600);
    EXPECT_EQ(screen().title, GetParam().title);
    EXPECT_EQ(screen().active, GetParam().active);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, MainMenuChords,
    ::testing::Values(
        Chord{"SelectBeatsBack", {BACK_KEY, SELECT_KEY}, 0, title("Cars, Vans, Trucks A")},
        Chord{"SelectBeatsUp", {UP_KEY, SELECT_KEY}, 0, title("Cars, Vans, Trucks A")},
        Chord{"BackBeatsUp", {UP_KEY, BACK_KEY}, -1, ""},
        Chord{"UpBeatsDown", {DOWN_KEY, UP_KEY}, 0, title("MIRKOVA")},
        Chord{"ActivateIsIgnored", {ACTIVATE_KEY}, 1, title("MIRKOVA")},
        Chord{"LeftAndRightAreIgnored", {LEFT_KEY, RIGHT_KEY, INTO_KEY}, 1, title("MIRKOVA")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenu, HeldDownMovesOneEntryPer150MsOfDrawing) {
    start();
    openMainMenu();
    host.press(DOWN_KEY);
    std::vector<std::uint64_t> moves;
    // Must equal the highlight the menu opens with, or the first frame would be recorded as a
    // move.
    int active = 0;
    for (int frame = 0; frame < 100; ++frame) {
        host.step();
        if (screen().active != active) {
            active = screen().active;
            moves.push_back(host.elapsedMs());
        }
    }
    // Guards the loop below, which would pass without checking anything if fewer than two moves
    // were recorded.
    ASSERT_GE(moves.size(), 5u);
    EXPECT_LE(moves.size(), 11u);
    // 150 ms of drawing, ended by the first frame past it.
    for (std::size_t i = 1; i < moves.size(); ++i) {
        EXPECT_GE(moves[i] - moves[i - 1], 150u);
        EXPECT_LT(moves[i] - moves[i - 1], 150u + 16u);
    }
}

TEST_F(MainMenu, ATapWithinTheFirst150MsIsNeverSeen) {
    start();
    host.press(ACTIVATE_KEY);
    host.step();
    host.release(ACTIVATE_KEY);
    host.press(DOWN_KEY);
    host.runFor(100);
    host.release(DOWN_KEY);
    host.runFor(500);
    EXPECT_EQ(screen().active, 0);
    EXPECT_EQ(beeps(), 1);
}

struct EntryCase {
    int entry;
    std::string title;
    const char* firstName;
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << MAIN_MENU_ENTRIES[c.entry]; }

class MainMenuEntries : public PluginTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(MainMenuEntries, EachEntryOpensItsPage) {
    start();
    openMainMenuEntry(GetParam().entry);
    EXPECT_EQ(screen().title, GetParam().title);
    ASSERT_FALSE(screen().entries.empty());
    EXPECT_EQ(screen().entries[0], GetParam().firstName);
}

// Entries 1 and 9 both begin with ADDER, so only the title tells those pages apart. Tests are
// named by number because titles hold spaces and commas, which GoogleTest does not allow in test
// names.
INSTANTIATE_TEST_SUITE_P(
    Entries, MainMenuEntries,
    ::testing::Values(
        EntryCase{0, title("BIKES"), "AKUMA"}, EntryCase{1, title("Cars, Vans, Trucks A"), "ADDER"},
        EntryCase{2, title("Cars, Vans, Trucks D"), "DILETTANTE"},
        EntryCase{3, title("Cars, Vans, Trucks M"), "MANANA"},
        EntryCase{4, title("Cars, Vans, Trucks S"), "SABREGT"},
        EntryCase{5, title("Trailers"), "ARMYTANKER"}, EntryCase{6, title("Boats"), "SUBMERSIBLE2"},
        EntryCase{7, title("Planes"), "CARGOPLANE"}, EntryCase{8, title("Helis"), "ANNIHILATOR"},
        EntryCase{9, title("Favorites"), "ADDER"}),
    [](const auto& info) { return "Entry" + std::to_string(info.param.entry); });

// Back is never released: the first poll closes the page, and once the main menu has settled the
// same press closes that too, with exactly one more beep.
TEST_F(MainMenu, AfterASubMenuTheSameEntryIsHighlightedAndAHeldBackClosesBoth) {
    start();
    openMainMenuEntry(PLANES_ENTRY);
    host.press(BACK_KEY);
    host.runFor(50);
    EXPECT_EQ(screen().title, title("MIRKOVA"));
    EXPECT_EQ(screen().active, PLANES_ENTRY);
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
    // The length 9 covers "bDown: 40" exactly; if the standard settings lose that text, find
    // returns npos and replace throws.
    ini.replace(ini.find("bDown: 40"), 9, "bDown: 83");
    writeIni(ini);
    tap(DOWN_KEY);
    EXPECT_EQ(screen().active, 0);
    tap(83);
    EXPECT_EQ(screen().active, 1);
}

}  // namespace
