#include <gtest/gtest.h>

#include <filesystem>

#include "host/settings_file.h"
#include "settings/settings_line.h"
#include "tests/fixture.h"

namespace {

using namespace test;
using FavoritesMenu = PluginTest;

TEST_F(FavoritesMenu, ListsTheFifteenFavoritesFromTheSettingsFile) {
    start();
    openMainMenuEntry(FAVORITES_ENTRY);
    std::vector<std::string> expected = {"ADDER", "DODO", "-"};
    expected.resize(15);
    EXPECT_EQ(screen().title, title("Favorites"));
    EXPECT_EQ(screen().entries, expected);
    EXPECT_EQ(screen().active, 0);
}

// The edit also binds back to Escape (27), which works from the next poll on.
TEST_F(FavoritesMenu, AnEditWhileOpenShowsFromTheNextPoll) {
    start();
    openMainMenuEntry(FAVORITES_ENTRY);
    std::string edited = STANDARD_INI;
    edited.replace(edited.find("bBack: 8"), 8, "bBack: 27");
    writeIni(edited + "Model_1_FoV=BMX\nModel_2_FoV=NOTAMODEL\nModel_15_FoV=PCJ\n");
    host.step();
    EXPECT_EQ(screen().entries[0], "BMX");
    EXPECT_EQ(screen().entries[1], "-");
    EXPECT_EQ(screen().entries[14], "PCJ");
    tap(INTO_KEY);
    ASSERT_EQ(host.world().vehicles.size(), 1u);
    EXPECT_EQ(host.world().vehicles[0].model, "BMX");
    EXPECT_TRUE(host.world().vehicles[0].driverSeated);
    tap(BACK_KEY);
    EXPECT_EQ(screen().title, title("Favorites"));
    tap(27);
    EXPECT_EQ(screen().title, title("MIRKOVA"));
}

// The file is not read while a menu waits after opening: an edit made then shows at the
// menu's first poll, half a second after the select that opened it.
TEST_F(FavoritesMenu, AnEditWhileTheMenuWaitsShowsWhenTheWaitEnds) {
    start();
    openMainMenu();
    tap(UP_KEY);  // from "Bikes" round to "Favorites"
    host.press(SELECT_KEY);
    ASSERT_TRUE(host.runUntil([&] { return screen().title == title("Favorites"); }));
    host.release(SELECT_KEY);
    const std::uint32_t opened = host.tick();
    std::string edited = STANDARD_INI;
    edited.replace(edited.find("ADDER"), 5, "BMX");
    writeIni(edited);
    host.runFor(400);
    EXPECT_EQ(screen().entries[0], "ADDER");
    ASSERT_TRUE(host.runUntil([&] { return screen().entries[0] == "BMX"; }));
    EXPECT_GE(host.tick() - opened, 500u);
}

// Select creates the highlighted favourite where the player stands; into on a name the
// game does not know beeps and creates nothing, and the menu stays open.
TEST_F(FavoritesMenu, SelectCreatesTheHighlightedFavoriteAndIntoOnADashOnlyBeeps) {
    start();
    openMainMenuEntry(FAVORITES_ENTRY);
    tap(DOWN_KEY);
    tap(SELECT_KEY);
    ASSERT_EQ(host.world().vehicles.size(), 1u);
    EXPECT_EQ(host.world().vehicles[0].model, "DODO");
    EXPECT_FALSE(host.world().vehicles[0].driverSeated);
    tap(DOWN_KEY);
    const int beepsBefore = beeps();
    tap(INTO_KEY);
    EXPECT_GT(beeps(), beepsBefore);
    EXPECT_EQ(host.world().vehicles.size(), 1u);
    EXPECT_EQ(screen().title, title("Favorites"));
}

// A settings file no person writes: a first line past the line's limit, whose key at its
// end is not read, then the settings, then a hundred megabytes with no line feed. The
// keys and favourites work as with the settings alone.
TEST_F(FavoritesMenu, ASettingsFilePastTheLimitsWorksAsItsSettingsAlone) {
    constexpr std::uintmax_t HUNDRED_MEGABYTES = 100u << 20;
    writeIni(std::string(SETTINGS_LINE_LIMIT, ' ') + "bSelect: 27\n" + STANDARD_INI);
    std::filesystem::resize_file(SETTINGS_FILE_NAME, HUNDRED_MEGABYTES);
    load();
    host.runFrames(2);
    openMainMenuEntry(FAVORITES_ENTRY);
    EXPECT_EQ(screen().title, title("Favorites"));
    EXPECT_EQ(prefix(screen().entries, 3), (std::vector<std::string>{"ADDER", "DODO", "-"}));
    tap(BACK_KEY);
    EXPECT_EQ(screen().title, title("MIRKOVA"));
}

TEST_F(FavoritesMenu, TheSelectThatOpenedItCreatesNothingUnlessHeldPast500Ms) {
    start();
    openMainMenu();
    for (int i = 0; i < FAVORITES_ENTRY; ++i) tap(DOWN_KEY);
    hold(SELECT_KEY, 450);
    EXPECT_TRUE(host.world().vehicles.empty());
    EXPECT_EQ(screen().title, title("Favorites"));

    tap(BACK_KEY);
    hold(SELECT_KEY, 560);
    ASSERT_EQ(host.world().vehicles.size(), 1u);
    EXPECT_EQ(host.world().vehicles[0].model, "ADDER");
}

TEST_F(FavoritesMenu, SelectBeatsIntoAndASpawnWithBackKeepsTheMenuOpen) {
    start();
    openMainMenuEntry(FAVORITES_ENTRY);
    host.press(SELECT_KEY);
    host.press(INTO_KEY);
    host.press(BACK_KEY);
    host.runFor(20);
    host.release(SELECT_KEY);
    host.release(INTO_KEY);
    host.release(BACK_KEY);
    host.runFor(600);
    ASSERT_EQ(host.world().vehicles.size(), 1u);
    EXPECT_FALSE(host.world().vehicles[0].driverSeated);
    EXPECT_EQ(screen().title, title("Favorites"));
}

// Into held on a favourite goes on creating it on one spot, and seats the player.
TEST_F(FavoritesMenu, IntoHeldGoesOnCreatingTheFavoriteAndSeats) {
    start();
    openMainMenuEntry(FAVORITES_ENTRY);
    const auto& vehicles = host.world().vehicles;
    constexpr std::size_t IN_A_ROW = 3;
    host.press(INTO_KEY);
    ASSERT_TRUE(host.runUntil([&] { return vehicles.size() == IN_A_ROW; }));
    host.release(INTO_KEY);
    for (const auto& vehicle : vehicles) {
        EXPECT_EQ(vehicle.model, "ADDER");
        EXPECT_EQ(vehicle.x, vehicles[0].x);
        EXPECT_EQ(vehicle.y, vehicles[0].y);
    }
    EXPECT_EQ(host.world().player.vehicle, vehicles.back().handle);
}

TEST_F(FavoritesMenu, SelectHeldOnADashBeepsEveryFrameAndCreatesNothing) {
    start();
    openMainMenuEntry(FAVORITES_ENTRY);
    tap(DOWN_KEY);
    tap(DOWN_KEY);
    const int beepsBefore = beeps();
    host.press(SELECT_KEY);
    host.runFrames(10);
    host.release(SELECT_KEY);
    EXPECT_EQ(beeps(), beepsBefore + 10);
    EXPECT_TRUE(host.world().vehicles.empty());
}

}  // namespace
