/*
 * Plays the category pages through the keys alone and checks them against the catalogue the
 * plug-in itself uses. A scenario starts the plug-in, opens a page or the main menu, sends keys,
 * then compares the screen, the beeps and the vehicles in the world. Pages form a ring walked with
 * left and right, and back leaves it for the main menu. The chord cases run one scenario over a
 * table of keys pressed together, and the last test turns recording off for a very long walk.
 */
#include <gtest/gtest.h>

#include "tests/fixture.h"
#include "vehicles/catalogue.h"

namespace {

using namespace test;
using CategoryMenu = PluginTest;

std::vector<std::string> namesOf(int page) {
    const CataloguePage& category = vehicleCatalogue[page];
    return {category.names, category.names + category.count};
}

TEST_F(CategoryMenu, RightWalksEveryPageAroundTheRingSilently) {
    start();
    openMainMenuEntry(BIKES_ENTRY);
    const int beepsAtBikes = beeps();
    // One step more than there are pages: the last one finds the first page again after the wrap,
    // and switches no further.
    for (int step = 0; step <= CATALOGUE_PAGE_COUNT; ++step) {
        const int page = step % CATALOGUE_PAGE_COUNT;
        SCOPED_TRACE(page);
        EXPECT_EQ(screen().title, vehicleCatalogue[page].caption);
        EXPECT_EQ(screen().entries, namesOf(page));
        EXPECT_EQ(screen().active, 0);
        // Each line is a text and a rectangle, and the title is a line too, so a page of 14
        // entries draws 2 x 15 = 30 items.
        EXPECT_EQ(host.lastFrame().items.size(), 2u * (vehicleCatalogue[page].count + 1));
        if (step < CATALOGUE_PAGE_COUNT) {
            ASSERT_TRUE(switchPage(RIGHT_KEY));
        }
    }
    EXPECT_EQ(beeps(), beepsAtBikes);
}

TEST_F(CategoryMenu, LeftFromBikesOpensHelisAndEveryPageStartsAtItsFirstEntry) {
    start();
    openMainMenuEntry(BIKES_ENTRY);
    // Leaves the first entry, so that the 0 expected after the switch shows a new start and not a
    // position carried over.
    tap(DOWN_KEY);
    ASSERT_TRUE(switchPage(LEFT_KEY));
    EXPECT_EQ(screen().title, title("Helis"));
    EXPECT_EQ(screen().active, 0);
    tap(UP_KEY);
    // Up from the first entry wraps to the last, and "Helis" has 14.
    EXPECT_EQ(screen().active, 13);
    ASSERT_TRUE(switchPage(RIGHT_KEY));
    EXPECT_EQ(screen().title, title("BIKES"));
    EXPECT_EQ(screen().active, 0);
}

TEST_F(CategoryMenu, BackAfterManySwitchesReturnsStraightToTheMainMenu) {
    start();
    openMainMenuEntry(CARS_A_ENTRY);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(switchPage(RIGHT_KEY));
    ASSERT_TRUE(switchPage(LEFT_KEY));
    const int beepsBefore = beeps();
    // Only frames from the back press on are kept, so the loop below sees any page drawn on the
    // way. A page that had called its neighbour would show each earlier page again as it returned.
    host.clearFrames();
    tap(BACK_KEY);
    EXPECT_EQ(beeps(), beepsBefore + 1);
    EXPECT_EQ(screen().title, title("MIRKOVA"));
    EXPECT_EQ(screen().active, 1);
    for (const sim::Frame& frame : host.frames()) {
        const std::string drawn = screenOf(frame).title;
        EXPECT_TRUE(drawn == title("MIRKOVA") || drawn == title("Cars, Vans, Trucks M")) << drawn;
    }
}

TEST_F(CategoryMenu, ASelectStillHeldAfterTheOpeningDelayCreatesTheFirstModel) {
    start();
    openMainMenu();
    // One press does both jobs: it opens "Bikes", and being still down after the delay it selects
    // the first entry there. More than one vehicle may come of it, hence the "at least" check.
    hold(SELECT_KEY, 600);
    ASSERT_GE(host.world().vehicles.size(), 1u);
    EXPECT_EQ(host.world().vehicles[0].model, "AKUMA");
}

// Held, into does nothing in the main menu; select opens "Bikes" and goes on creating its
// first vehicle on one spot, and into on the page does the same and seats the player,
// who ends in the newest.
TEST_F(CategoryMenu, HeldSelectAndIntoGoOnCreatingOnOneSpotAndOnlyIntoSeats) {
    start();
    openMainMenu();
    const int beepsBefore = beeps();
    hold(INTO_KEY, 600);
    EXPECT_EQ(beeps(), beepsBefore);
    EXPECT_EQ(screen().title, title("MIRKOVA"));
    // A reference to the world's own list, so the sizes read below follow the vehicles as they are
    // created.
    const auto& vehicles = host.world().vehicles;
    EXPECT_TRUE(vehicles.empty());
    constexpr std::size_t IN_A_ROW = 3;
    // Select starts in the main menu and has to open the page first; into then starts on the page
    // that select left open.
    for (const std::uint32_t key : {SELECT_KEY, INTO_KEY}) {
        SCOPED_TRACE(key);
        const std::size_t before = vehicles.size();
        host.press(key);
        ASSERT_TRUE(host.runUntil([&] { return vehicles.size() == before + IN_A_ROW; }));
        host.release(key);
        for (std::size_t i = before; i < vehicles.size(); ++i) {
            EXPECT_EQ(vehicles[i].model, "AKUMA");
            // Compared with the very first vehicle, so both keys must use the same spot, not just
            // each key its own.
            EXPECT_EQ(vehicles[i].x, vehicles[0].x);
            EXPECT_EQ(vehicles[i].y, vehicles[0].y);
        }
        EXPECT_EQ(host.world().player.vehicle, key == INTO_KEY ? vehicles.back().handle : 0);
    }
}

TEST_F(CategoryMenu, IntoIsIgnoredOnTrailersWhereSelectStillWorks) {
    start();
    openMainMenuEntry(TRAILERS_ENTRY);
    const int beepsBefore = beeps();
    tap(INTO_KEY);
    EXPECT_EQ(beeps(), beepsBefore);
    EXPECT_TRUE(host.world().vehicles.empty());
    // The same entry does create a vehicle with select, which shows that into was ignored and that
    // the page was not simply deaf to keys.
    tap(SELECT_KEY);
    ASSERT_EQ(host.world().vehicles.size(), 1u);
    EXPECT_EQ(host.world().vehicles[0].model, "ARMYTANKER");
    EXPECT_FALSE(host.world().vehicles[0].driverSeated);
}

// One row of the chord table: the keys in the order they are pressed, then the vehicles, title and
// highlighted entry expected once all are released.
struct CategoryChord {
    const char* name;
    std::vector<std::uint32_t> keys;
    int vehicles;
    bool seated;
    std::string title;
    int active;
};

void PrintTo(const CategoryChord& c, std::ostream* os) { *os << c.name; }

class CategoryChords : public PluginTest, public ::testing::WithParamInterface<CategoryChord> {};

TEST_P(CategoryChords, FirstButtonInPriorityOrderWins) {
    start();
    openMainMenuEntry(PLANES_ENTRY);
    tap(DOWN_KEY);
    tap(DOWN_KEY);  // on DODO
    // The host is not run between the presses, so the script meets the keys together. The 20 ms
    // hold is short enough for one action, and the vehicle count would show a second.
    for (std::uint32_t key : GetParam().keys) host.press(key);
    host.runFor(20);
    for (std::uint32_t key : GetParam().keys) host.release(key);
    host.runFor(600);
    ASSERT_EQ(static_cast<int>(host.world().vehicles.size()), GetParam().vehicles);
    if (GetParam().vehicles > 0) {
        EXPECT_EQ(host.world().vehicles[0].model, "DODO");
        EXPECT_EQ(host.world().vehicles[0].driverSeated, GetParam().seated);
    }
    EXPECT_EQ(screen().title, GetParam().title);
    EXPECT_EQ(screen().active, GetParam().active);
}

// In each pair the weaker key is pressed first, so the winner can't owe its place to being pressed
// earlier. All rows start on entry 2 of "Planes": up ends on 1, down on 3, and back on entry 7 of
// the main menu, where "Planes" is.
INSTANTIATE_TEST_SUITE_P(
    Buttons, CategoryChords,
    ::testing::Values(
        CategoryChord{"SelectBeatsInto", {INTO_KEY, SELECT_KEY}, 1, false, title("Planes"), 2},
        CategoryChord{"IntoBeatsBack", {BACK_KEY, INTO_KEY}, 1, true, title("Planes"), 2},
        CategoryChord{"BackBeatsUp", {UP_KEY, BACK_KEY}, 0, false, title("MIRKOVA"), 7},
        CategoryChord{"UpBeatsDown", {DOWN_KEY, UP_KEY}, 0, false, title("Planes"), 1},
        CategoryChord{"DownBeatsRight", {RIGHT_KEY, DOWN_KEY}, 0, false, title("Planes"), 3},
        CategoryChord{"RightBeatsLeft", {LEFT_KEY, RIGHT_KEY}, 0, false, title("Helis"), 0},
        CategoryChord{"ActivateIsIgnored", {ACTIVATE_KEY}, 0, false, title("Planes"), 2}),
    [](const auto& info) { return std::string(info.param.name); });

class Unrecorded : public PluginTest {
protected:
    // Thousands of switches would otherwise pile up records of calls and frames; this test needs
    // only the last frame.
    Unrecorded() : PluginTest({.recordCalls = false, .recordFrames = false}) {}
};

// A page calling its neighbour per switch would need a stack frame per press, which the
// script's small stack would not hold.
TEST_F(Unrecorded, FiveThousandPageSwitchesThenBackReturnsToTheMainMenu) {
    start();
    openMainMenuEntry(CARS_A_ENTRY);
    for (int i = 0; i < 5000; ++i) {
        // Right and left take turns, so an even number of switches ends on the page it began with.
        // Not settling saves 600 ms of simulated time per switch.
        ASSERT_TRUE(switchPage(i % 2 == 0 ? RIGHT_KEY : LEFT_KEY, false)) << "switch " << i;
    }
    EXPECT_EQ(screen().title, title("Cars, Vans, Trucks A"));
    // The loop skipped the settling, so the last switch gets its time here before back is pressed.
    host.runFor(200);
    tap(BACK_KEY);
    EXPECT_EQ(screen().title, title("MIRKOVA"));
    EXPECT_EQ(screen().active, 1);
}

}  // namespace
