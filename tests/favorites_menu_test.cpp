/*
 * Drives the Favorites page with simulated keys and checks both the drawn page and the vehicles
 * created in the simulated world. A test starts the plug-in, walks to the page through the main
 * menu, then presses, waits and releases. Time moves only while the host runs, so the run lengths
 * decide what the menu sees.
 */
#include <gtest/gtest.h>

#include "tests/fixture.h"

namespace {

using namespace test;
using FavoritesMenu = PluginTest;

constexpr int FAVORITES_ENTRY = 9;

TEST_F(FavoritesMenu, ListsTheFifteenFavoritesFromTheSettingsFile) {
    start();
    openMainMenuEntry(FAVORITES_ENTRY);
    std::vector<std::string> expected = {"ADDER", "DODO", "-"};
    // Pads the list with empty strings: slots four to fifteen are expected blank, unlike the
    // third, which shows a dash.
    expected.resize(15);
    EXPECT_EQ(screen().title, "     Favorites");
    EXPECT_EQ(screen().entries, expected);
    EXPECT_EQ(screen().active, 0);
}

TEST_F(FavoritesMenu, AnEditWhileOpenShowsFromTheNextPoll) {
    start();
    openMainMenuEntry(FAVORITES_ENTRY);
    writeIni(std::string(STANDARD_INI) +
             "Model_1_FoV=BMX\nModel_2_FoV=NOTAMODEL\nModel_15_FoV=PCJ\n");
    host.runFor(50);
    EXPECT_EQ(screen().entries[0], "BMX");
    EXPECT_EQ(screen().entries[1], "-");
    EXPECT_EQ(screen().entries[14], "PCJ");
    tap(VK_F);
    ASSERT_EQ(host.world().vehicles.size(), 1u);
    EXPECT_EQ(host.world().vehicles[0].model, "BMX");
    EXPECT_TRUE(host.world().vehicles[0].driverSeated);
}

TEST_F(FavoritesMenu, TheSelectThatOpenedItCreatesNothingUnlessHeldPast500Ms) {
    start();
    openMainMenu();
    for (int i = 0; i < FAVORITES_ENTRY; ++i) tap(VK_DOWN);
    host.press(VK_RETURN);
    host.runFor(450);
    host.release(VK_RETURN);
    host.runFor(600);
    EXPECT_TRUE(host.world().vehicles.empty());
    EXPECT_EQ(screen().title, "     Favorites");

    // Back returns to the main menu with Favorites still highlighted, so the next press both opens
    // the page again and, held for 560 ms, passes the 500 ms limit.
    tap(VK_BACK);
    host.press(VK_RETURN);
    host.runFor(560);
    host.release(VK_RETURN);
    host.runFor(600);
    ASSERT_EQ(host.world().vehicles.size(), 1u);
    EXPECT_EQ(host.world().vehicles[0].model, "ADDER");
}

TEST_F(FavoritesMenu, SelectBeatsIntoAndASpawnWithBackKeepsTheMenuOpen) {
    start();
    openMainMenuEntry(FAVORITES_ENTRY);
    host.press(VK_RETURN);
    host.press(VK_F);
    host.press(VK_BACK);
    host.runFor(20);
    host.release(VK_RETURN);
    host.release(VK_F);
    host.release(VK_BACK);
    host.runFor(600);
    ASSERT_EQ(host.world().vehicles.size(), 1u);
    EXPECT_FALSE(host.world().vehicles[0].driverSeated);
    EXPECT_EQ(screen().title, "     Favorites");
}

TEST_F(FavoritesMenu, SelectHeldOnADashBeepsEveryFrameAndCreatesNothing) {
    start();
    openMainMenuEntry(FAVORITES_ENTRY);
    tap(VK_DOWN);
    tap(VK_DOWN);
    const int beepsBefore = beeps();
    host.press(VK_RETURN);
    host.runFrames(10);
    host.release(VK_RETURN);
    EXPECT_EQ(beeps(), beepsBefore + 10);
    EXPECT_TRUE(host.world().vehicles.empty());
}

TEST_F(FavoritesMenu, SelectHeldCreatesOneVehiclePerCompletedSpawn) {
    start();
    openMainMenuEntry(FAVORITES_ENTRY);
    host.press(VK_RETURN);
    host.runFor(2000);
    host.release(VK_RETURN);
    // Lets a spawn begun before the release finish, so that requests and releases balance below.
    host.runFor(400);
    // A spawn takes the 50 ms and 100 ms waits, each ending on a frame: 176 ms here.
    const auto count = host.world().vehicles.size();
    // The 50 ms wait ends on the frame at 64 ms and the 100 ms wait takes 112. One frame more per
    // spawn gives 2000 / 192 = 10 as the floor; no rounding gives 2000 / 150 + 1 = 14 as the
    // ceiling.
    EXPECT_GE(count, 2000u / 192u);
    EXPECT_LE(count, 2000u / 150u + 1u);
    for (const auto& vehicle : host.world().vehicles) EXPECT_TRUE(vehicle.released);
    EXPECT_EQ(host.world().findModel("ADDER")->requests, host.world().findModel("ADDER")->releases);
}

}  // namespace
