/*
 * Drives the category pages with simulated key presses and judges them by the last frame drawn,
 * the beeps and the vehicles created. Most tests open a page from the main menu, press keys and
 * let simulated time run before they look. Main menu entries are not catalogue pages: two pages
 * can share a caption, so entry 5 opens Trailers, which is page 9. The last tests run thousands of
 * switches on a small stack and call a page directly with a bad index.
 */
#include <gtest/gtest.h>

#include "menu/menus.h"
#include "tests/fixture.h"
#include "vehicles/catalogue.h"

namespace {

using namespace test;
using CategoryMenu = PluginTest;

std::vector<std::string> namesOf(int page) {
    const VehicleCategory& category = vehicleCatalogue[page];
    return {category.names, category.names + category.count};
}

// Presses a key until the page under the menu changes (or 2 s pass), then lets the new
// page settle unless told not to.
bool switchPage(sim::Host& host, std::uint32_t key, bool settle = true) {
    // The first entry identifies the page, as the title cannot: neighbours such as pages 1 and 2
    // share one caption.
    const std::string before =
        screenOf(host.lastFrame()).entries.empty() ? "" : screenOf(host.lastFrame()).entries[0];
    host.press(key);
    const bool switched = host.runUntil(
        [&] {
            const Screen now = screenOf(host.lastFrame());
            return !now.entries.empty() && now.entries[0] != before;
        },
        2000);
    // Released whether or not the page changed, so that a failed switch leaves no key down for
    // what follows.
    host.release(key);
    if (settle) host.runFor(600);
    return switched;
}

TEST_F(CategoryMenu, RightWalksEveryPageAroundTheRingSilently) {
    start();
    openMainMenuEntry(0);
    const int beepsAtBikes = beeps();
    // One step more than there are pages: the last wraps to page 0 and checks it again after the
    // full turn, without another press.
    for (int step = 0; step <= CATEGORY_PAGE_COUNT; ++step) {
        const int page = step % CATEGORY_PAGE_COUNT;
        SCOPED_TRACE(page);
        EXPECT_EQ(screen().title, vehicleCatalogue[page].caption);
        EXPECT_EQ(screen().entries, namesOf(page));
        EXPECT_EQ(screen().active, 0);
        // Two items for the title and two for each entry: 33 bikes make 68.
        EXPECT_EQ(host.lastFrame().items.size(), 2u * (vehicleCatalogue[page].count + 1));
        if (step < CATEGORY_PAGE_COUNT) {
            ASSERT_TRUE(switchPage(host, VK_RIGHT));
        }
    }
    EXPECT_EQ(beeps(), beepsAtBikes);
}

TEST_F(CategoryMenu, LeftFromBikesOpensHelisAndEveryPageStartsAtItsFirstEntry) {
    start();
    openMainMenuEntry(0);
    // Moves off the first entry, so that the return to Bikes below shows the position was reset
    // and not kept.
    tap(VK_DOWN);
    ASSERT_TRUE(switchPage(host, VK_LEFT));
    EXPECT_EQ(screen().title, "     Helis");
    EXPECT_EQ(screen().active, 0);
    tap(VK_UP);
    // Up from the first entry wraps to the last, 13 of the 14 helis.
    EXPECT_EQ(screen().active, 13);
    ASSERT_TRUE(switchPage(host, VK_RIGHT));
    EXPECT_EQ(screen().title, "     BIKES");
    EXPECT_EQ(screen().active, 0);
}

TEST_F(CategoryMenu, BackAfterManySwitchesReturnsStraightToTheMainMenu) {
    start();
    openMainMenuEntry(1);
    // Five pages right and one left make four to the right, from an A page to an M page.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(switchPage(host, VK_RIGHT));
    ASSERT_TRUE(switchPage(host, VK_LEFT));
    const int beepsBefore = beeps();
    // Drops the frames of the switches, so that the loop below sees those since Back alone. A page
    // passed on the way that flashed up again would fail it.
    host.clearFrames();
    tap(VK_BACK);
    EXPECT_EQ(beeps(), beepsBefore + 1);
    EXPECT_EQ(screen().title, "     MIRKOVA");
    EXPECT_EQ(screen().active, 1);
    for (const sim::Frame& frame : host.frames()) {
        const std::string title = screenOf(frame).title;
        EXPECT_TRUE(title == "     MIRKOVA" || title == "     Cars, Vans, Trucks M") << title;
    }
}

TEST_F(CategoryMenu, ASelectStillHeldAfterTheOpeningDelayCreatesTheFirstModel) {
    start();
    openMainMenu();
    // One press does both jobs: it opens Bikes and, still down once the page takes input, selects
    // the first entry.
    host.press(VK_RETURN);
    host.runFor(600);
    host.release(VK_RETURN);
    host.runFor(600);
    // Only a lower bound, as the test does not fix how often a held key selects.
    ASSERT_GE(host.world().vehicles.size(), 1u);
    EXPECT_EQ(host.world().vehicles[0].model, "AKUMA");
}

TEST_F(CategoryMenu, IntoIsIgnoredOnTrailersWhereSelectStillWorks) {
    start();
    openMainMenuEntry(5);
    const int beepsBefore = beeps();
    tap(VK_F);
    EXPECT_EQ(beeps(), beepsBefore);
    EXPECT_TRUE(host.world().vehicles.empty());
    // Select on the same entry shows that the page was still open and taking input when Into did
    // nothing.
    tap(VK_RETURN);
    ASSERT_EQ(host.world().vehicles.size(), 1u);
    EXPECT_EQ(host.world().vehicles[0].model, "ARMYTANKER");
    EXPECT_FALSE(host.world().vehicles[0].driverSeated);
}

// Keys pressed together on the third entry of Planes, and what must come of them: the vehicles
// created, whether the driver sits in the first, and the title and active entry shown afterwards.
struct CategoryChord {
    const char* name;
    std::vector<std::uint32_t> keys;
    int vehicles;
    bool seated;
    const char* title;
    int active;
};

// Names the case in GoogleTest's messages, which would otherwise dump the struct's bytes.
void PrintTo(const CategoryChord& c, std::ostream* os) { *os << c.name; }

class CategoryChords : public PluginTest, public ::testing::WithParamInterface<CategoryChord> {};

TEST_P(CategoryChords, FirstButtonInPriorityOrderWins) {
    start();
    openMainMenuEntry(7);
    tap(VK_DOWN);
    // From entry 2, Up leads to 1 and Down to 3, so each outcome shows which button won.
    tap(VK_DOWN);  // on DODO
    // The keys are all down before time runs on, so the page meets them together.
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

INSTANTIATE_TEST_SUITE_P(
    Buttons, CategoryChords,
    ::testing::Values(
        CategoryChord{"SelectBeatsInto", {VK_F, VK_RETURN}, 1, false, "     Planes", 2},
        CategoryChord{"IntoBeatsBack", {VK_BACK, VK_F}, 1, true, "     Planes", 2},
        CategoryChord{"BackBeatsUp", {VK_UP, VK_BACK}, 0, false, "     MIRKOVA", 7},
        CategoryChord{"UpBeatsDown", {VK_DOWN, VK_UP}, 0, false, "     Planes", 1},
        CategoryChord{"DownBeatsRight", {VK_RIGHT, VK_DOWN}, 0, false, "     Planes", 3},
        CategoryChord{"RightBeatsLeft", {VK_LEFT, VK_RIGHT}, 0, false, "     Helis", 0},
        CategoryChord{"ActivateIsIgnored", {VK_F4}, 0, false, "     Planes", 2}),
    [](const auto& info) { return std::string(info.param.name); });

class SmallStack : public PluginTest {
protected:
    // 128 KiB over 5000 switches is about 26 bytes each, so a stack that grew by a frame per
    // switch would run out well before the end.
    SmallStack()
        : PluginTest({.scriptStackSize = 128 * 1024, .recordCalls = false, .recordFrames = false}) {
    }
};

// A page calling its neighbour per switch would need a stack frame per press.
TEST_F(SmallStack, FiveThousandPageSwitchesThenBackReturnsToTheMainMenu) {
    start();
    openMainMenuEntry(1);
    for (int i = 0; i < 5000; ++i) {
        // Right and left alternate, so the even number of switches ends on the page it began with.
        ASSERT_TRUE(switchPage(host, i % 2 == 0 ? VK_RIGHT : VK_LEFT, false)) << "switch " << i;
    }
    EXPECT_EQ(screen().title, "     Cars, Vans, Trucks A");
    // The switches above did not wait for their page to settle, so the last one gets time here
    // before Back is pressed.
    host.runFor(200);
    tap(VK_BACK);
    EXPECT_EQ(screen().title, "     MIRKOVA");
    EXPECT_EQ(screen().active, 1);
}

}  // namespace

namespace {

using OutOfRange = test::PluginTest;

TEST_F(OutOfRange, APageIndexOutsideTheCatalogueReturnsAtOnce) {
    // Just below the first index, just past the last (13 pages, 0 to 12) and far beyond.
    for (int page : {-1, 13, 1000}) {
        runOnScriptFiber([page] { processCategoryMenu(page); });
        EXPECT_TRUE(host.lastFrame().items.empty()) << page;
        EXPECT_TRUE(host.world().sounds.empty()) << page;
    }
}

}  // namespace
