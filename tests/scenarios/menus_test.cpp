// What the three menus share: the highlight wraps at both ends, and each menu draws
// without reading a button for its settling time, then reads them every frame.
#include <gtest/gtest.h>

#include <set>

#include "menu/menus.h"
#include "tests/fixture.h"
#include "vehicles/catalogue.h"

namespace {

using namespace test;

// MAIN_MENU stands for the main menu itself where a case names an entry.
constexpr int MAIN_MENU = -1;

// The keys that open the main menu and move to an entry ...
std::vector<std::uint32_t> onEntry(int entry) {
    std::vector<std::uint32_t> keys = {ACTIVATE_KEY};
    keys.insert(keys.end(), static_cast<std::size_t>(entry), DOWN_KEY);
    return keys;
}

// ... and open what it leads to; MAIN_MENU stays in the main menu.
std::vector<std::uint32_t> inEntry(int entry) {
    if (entry == MAIN_MENU) return {ACTIVATE_KEY};
    std::vector<std::uint32_t> keys = onEntry(entry);
    keys.push_back(SELECT_KEY);
    return keys;
}

struct WrapCase {
    const char* name;
    int entry;
    int count;
    const char* last;
};

void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

// The first page of the group at main-menu `entry`, as the catalogue holds it.
WrapCase lastOfGroup(const char* name, int entry) {
    const CataloguePage& page = vehicleCatalogue[firstPageOf(entry)];
    return {name, entry, page.count, page.names[page.count - 1]};
}

class HighlightWrap : public PluginTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(HighlightWrap, UpOnTheFirstEntryHighlightsTheLastAndDownOnTheLastTheFirst) {
    const WrapCase& c = GetParam();
    start();
    for (std::uint32_t key : inEntry(c.entry)) tap(key);
    EXPECT_EQ(screen().active, 0);
    const int beepsBefore = beeps();
    tap(UP_KEY);
    ASSERT_EQ(static_cast<int>(screen().entries.size()), c.count);
    EXPECT_EQ(screen().active, c.count - 1);
    EXPECT_EQ(screen().entries[c.count - 1], c.last);
    tap(DOWN_KEY);
    EXPECT_EQ(screen().active, 0);
    EXPECT_EQ(beeps(), beepsBefore + 2);
}

INSTANTIATE_TEST_SUITE_P(
    Menus, HighlightWrap,
    ::testing::Values(WrapCase{"MainMenu", MAIN_MENU, MAIN_MENU_ENTRY_COUNT, FAVORITES_NAME},
                      lastOfGroup("BikesTheLongestPage", BIKES_ENTRY),
                      lastOfGroup("BoatsTheShortestPage", BOATS_ENTRY),
                      WrapCase{"Favorites", FAVORITES_ENTRY, FAVORITE_COUNT, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct SettleCase {
    const char* name;
    std::vector<std::uint32_t> before;  // keys tapped to get there
    std::uint32_t key;                  // seen at one poll ...
    std::uint32_t nextPollMs;           // ... and the buttons are read again this much later
    std::size_t vehicles;
};

void PrintTo(const SettleCase& c, std::ostream* os) { *os << c.name; }

// Frames of 10 ms, so that a poll can fall exactly at the end of a settling time.
class Settling : public PluginTest, public ::testing::WithParamInterface<SettleCase> {
protected:
    Settling() : PluginTest({.frameMs = 10}) {}
};

// Every settings read hashes the favourites in the file: the ticks of those calls are
// the polls of the buttons.
std::vector<std::uint32_t> pollTicks(const sim::Host& host) {
    std::set<std::uint32_t> ticks;
    for (const auto& call : host.calls()) {
        if (call.name == "hashModelName") ticks.insert(call.tick);
    }
    return {ticks.begin(), ticks.end()};
}

TEST_P(Settling, ButtonsAreReadAgainExactlyWhenTheSettlingTimeEnds) {
    const SettleCase& c = GetParam();
    start();
    for (std::uint32_t key : c.before) tap(key);
    host.clearCalls();
    host.press(c.key);
    host.step();
    const std::uint32_t pressedAt = host.tick();
    host.release(c.key);
    host.runFor(1000);
    const std::vector<std::uint32_t> polls = pollTicks(host);
    ASSERT_GE(polls.size(), 2u);
    EXPECT_EQ(polls[0], pressedAt);
    EXPECT_EQ(polls[1] - polls[0], c.nextPollMs);
    EXPECT_EQ(host.world().vehicles.size(), c.vehicles);
}

INSTANTIATE_TEST_SUITE_P(
    Menus, Settling,
    ::testing::Values(
        SettleCase{"MainMenuOnOpening", {}, ACTIVATE_KEY, 150, 0},
        SettleCase{"MainMenuAfterDown", inEntry(MAIN_MENU), DOWN_KEY, 150, 0},
        SettleCase{"MainMenuAfterUp", inEntry(MAIN_MENU), UP_KEY, 150, 0},
        SettleCase{"MainMenuWhenAPageCloses", inEntry(PLANES_ENTRY), BACK_KEY, 150, 0},
        SettleCase{"MainMenuIdleReadsEveryFrame", inEntry(MAIN_MENU), LEFT_KEY, 10, 0},
        // The select that opened it is released long before the first read.
        SettleCase{"BikesOnOpening", onEntry(BIKES_ENTRY), SELECT_KEY, 500, 0},
        SettleCase{"BoatsOnOpening", onEntry(BOATS_ENTRY), SELECT_KEY, 150, 0},
        SettleCase{"PageAfterDown", inEntry(PLANES_ENTRY), DOWN_KEY, 150, 0},
        SettleCase{"PageReachedByRight", inEntry(PLANES_ENTRY), RIGHT_KEY, 150, 0},
        SettleCase{"BikesReachedByRight", inEntry(HELIS_ENTRY), RIGHT_KEY, 500, 0},
        // No settling after a spawn: its waits of 50 and 100 ms, then one frame drawn.
        SettleCase{"PageAfterASpawn", inEntry(PLANES_ENTRY), SELECT_KEY, 160, 1},
        SettleCase{"FavoritesOnOpening", onEntry(FAVORITES_ENTRY), SELECT_KEY, 500, 0},
        SettleCase{"FavoritesAfterDown", inEntry(FAVORITES_ENTRY), DOWN_KEY, 150, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
