/*
 * Presses keys on the simulated host and checks what one spawn does there: the order of its native
 * calls, the vehicle it leaves in the world, and the menu afterwards. Changes to the player or to
 * the models are made before start, and the page is then opened with the keys a player would use.
 * Where calls or frames are examined, the record is cleared just before the spawning key. A list
 * of expected calls is compared with the beginning of what follows the last beep, so the menu
 * drawing that comes later does not matter.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/natives.h"
#include "tests/fixture.h"

namespace {

using namespace test;
using Spawning = PluginTest;

// Open, "Planes", "DODO", into: the whole road from a key press to a seated player.
TEST_F(Spawning, TheRoadOfOneSpawn) {
    // A heading off the compass points makes both coordinates of the spawn point change, and it
    // takes the vehicle's heading past 360: 300 + 90 is expected as 390, not wrapped to 30.
    host.world().player.heading = 300.0f;
    start();
    openMainMenuEntry(PLANES_ENTRY);
    tap(DOWN_KEY);
    tap(DOWN_KEY);
    EXPECT_EQ(highlighted(), "DODO");
    host.clearCalls();
    const int beepsBefore = beeps();
    tap(INTO_KEY);
    EXPECT_EQ(beeps(), beepsBefore + 1);
    // The calls of one spawn with the player seated, for a model already loaded.
    const std::vector<std::string> expected = {
        "hashModelName",       "isModelValid",       "isVehicleModel",     "requestModelLoad",
        "isModelLoaded",       "getPlayerCharacter", "getPointAtOffset",   "clearSpawnArea",
        "scriptWait(50)",      "createVehicleAt",    "postCreateVehicle",  "getPlayerCharacter",
        "getCharacterHeading", "setVehicleHeading",  "getPlayerCharacter", "seatCharacterInVehicle",
        "scriptWait(100)",     "releaseModel",       "releaseVehicle"};
    EXPECT_EQ(prefix(callsAfterLastBeep(), expected.size()), expected);

    // 0x40a00000 is the bit pattern of 5.0f, the distance ahead that the x and y checks below use.
    EXPECT_EQ(lastCall("getPointAtOffset").arguments,
              (std::vector<std::uint64_t>{0x42, 0, 0x40a00000, 0}));
    EXPECT_EQ(slotFloat(lastCall("setVehicleHeading").arguments[1]), 390.0f);
    // This is -1 in 32 bits with the high half of the slot clear; a -1 sign-extended to 64 bits
    // would not match.
    EXPECT_EQ(lastCall("seatCharacterInVehicle").arguments[2], 0x00000000ffffffffull);

    ASSERT_EQ(host.world().vehicles.size(), 1u);
    const sim::Vehicle& dodo = host.world().vehicles[0];
    EXPECT_EQ(dodo.model, "DODO");
    // At 300 degrees the offset comes from a sine and a cosine, so x and y are compared with a
    // tolerance; z and the heading are compared exactly.
    EXPECT_FLOAT_EQ(dodo.x, 100.0f + 5.0f * 0.8660254f);
    EXPECT_FLOAT_EQ(dodo.y, 200.0f + 5.0f * 0.5f);
    EXPECT_EQ(dodo.z, 30.0f);
    EXPECT_EQ(dodo.heading, 390.0f);
    EXPECT_TRUE(dodo.driverSeated);
    EXPECT_TRUE(dodo.released);
    EXPECT_EQ(host.world().findModel("DODO")->releases, 1);
    EXPECT_EQ(screen().title, title("Planes"));
    EXPECT_EQ(highlighted(), "DODO");

    tap(BACK_KEY);
    EXPECT_EQ(screen().title, title("MIRKOVA"));
    // Closing the page returns to the entry that led to it, not to the first one.
    EXPECT_EQ(screen().active, PLANES_ENTRY);
    tap(BACK_KEY);
    EXPECT_FALSE(screen().open());
}

// The player stands at (100, 200, 30) facing north: 5 m ahead is (100, 205, 30).
TEST_F(Spawning, SelectCreatesTheSameVehicleWithoutSeatingTwiceAtTheSamePoint) {
    start();
    openMainMenuEntry(PLANES_ENTRY);
    tap(SELECT_KEY);
    tap(SELECT_KEY);
    ASSERT_EQ(host.world().vehicles.size(), 2u);
    // Nothing moves between the two taps and the player stays on foot, so both vehicles get
    // identical coordinates.
    for (const auto& vehicle : host.world().vehicles) {
        EXPECT_EQ(vehicle.model, "CARGOPLANE");
        EXPECT_FALSE(vehicle.driverSeated);
        EXPECT_EQ(vehicle.x, 100.0f);
        EXPECT_EQ(vehicle.y, 205.0f);
        EXPECT_EQ(vehicle.z, 30.0f);
        EXPECT_EQ(vehicle.heading, 90.0f);
    }
    EXPECT_EQ(host.world().player.vehicle, 0);
}

TEST_F(Spawning, ASlowModelIsPolledOncePerFrame) {
    host.world().setLoadFrames("CARGOPLANE", 5);
    start();
    openMainMenuEntry(PLANES_ENTRY);
    host.clearCalls();
    tap(SELECT_KEY);
    std::vector<std::string> expected = {"hashModelName", "isModelValid", "isVehicleModel",
                                         "requestModelLoad"};
    // Five polls answer no and each is followed by a wait of one frame; the sixth answers yes. The
    // getPlayerCharacter after it shows that the spawn went on.
    for (int frame = 0; frame < 5; ++frame)
        expected.insert(expected.end(), {"isModelLoaded", "scriptWait(0)"});
    expected.insert(expected.end(), {"isModelLoaded", "getPlayerCharacter"});
    EXPECT_EQ(prefix(callsAfterLastBeep(), expected.size()), expected);
    EXPECT_EQ(host.world().vehicles.size(), 1u);
}

// Frames of 10 ms, so that one poll of the model falls exactly on the ten seconds.
class SpawningInTenMsFrames : public PluginTest {
protected:
    SpawningInTenMsFrames() : PluginTest({.frameMs = 10}) {}
};

TEST_F(SpawningInTenMsFrames, AModelThatNeverLoadsIsGivenUpAfterExactlyTenSeconds) {
    host.world().setLoadFrames("CARGOPLANE", sim::LOADS_NEVER);
    start();
    openMainMenuEntry(PLANES_ENTRY);
    host.clearCalls();
    tap(SELECT_KEY);
    host.runFor(10000);
    EXPECT_TRUE(host.world().vehicles.empty());
    const sim::Model& model = *host.world().findModel("CARGOPLANE");
    EXPECT_EQ(model.requests, 1);
    EXPECT_EQ(model.releases, 1);
    // Both ticks are taken from the recorded calls, so the time the tap itself needs does not
    // count in the ten seconds.
    const std::uint32_t waited = lastCall("releaseModel").tick - lastCall("requestModelLoad").tick;
    EXPECT_EQ(waited, 10000u);
    // The page is idle again and answers the next key.
    EXPECT_EQ(screen().title, title("Planes"));
    tap(DOWN_KEY);
    EXPECT_EQ(screen().active, 1);
}

// Held on a model that never loads, select tries again after each give-up: every
// request is released, and the page is drawn only for the one frame between tries.
TEST_F(Spawning, SelectHeldOnAModelThatNeverLoadsReleasesEveryTry) {
    host.world().setLoadFrames("CARGOPLANE", sim::LOADS_NEVER);
    start();
    openMainMenuEntry(PLANES_ENTRY);
    host.clearFrames();
    host.press(SELECT_KEY);
    // The tries begin near 0, 10 and 20 seconds, so 25 seconds hold two give-ups and end inside
    // the third try. The key is then up, and the ten seconds run below let that try end without a
    // fourth.
    host.runFor(25000);
    host.release(SELECT_KEY);
    std::size_t drawnFrames = 0;
    for (const sim::Frame& frame : host.frames()) drawnFrames += frame.items.empty() ? 0 : 1;
    EXPECT_EQ(drawnFrames, 2u);  // one after each give-up
    host.runFor(10000);
    const sim::Model& model = *host.world().findModel("CARGOPLANE");
    EXPECT_EQ(model.requests, 3);
    EXPECT_EQ(model.releases, 3);
    EXPECT_TRUE(host.world().vehicles.empty());
    EXPECT_EQ(screen().title, title("Planes"));
}

struct CheckCase {
    const char* name;
    sim::ModelKind kind;
    std::vector<std::string> calls;  // after the beep, before the menu draws again
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class FailedChecks : public PluginTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(FailedChecks, StopWithoutAnotherNativeOfTheSpawn) {
    host.world().addModel("CANDIDATE", GetParam().kind);
    start(std::string(STANDARD_INI) + "Model_1_FoV=CANDIDATE\n");
    openMainMenuEntry(FAVORITES_ENTRY);
    // The menu keeps a name that passes either check, while a spawn needs both. VehicleOnly is
    // therefore listed by name and still refused.
    EXPECT_EQ(screen().entries[0], GetParam().kind == sim::ModelKind::Unknown ? "-" : "CANDIDATE");
    host.clearCalls();
    host.press(SELECT_KEY);
    host.step();
    host.release(SELECT_KEY);
    std::vector<std::string> expected = GetParam().calls;
    // The screen size query belongs to the next drawing of the menu. Placed right after the
    // checks, it makes the comparison fail if the spawn calls anything more.
    expected.push_back("queryScreenSize");
    EXPECT_EQ(prefix(callsAfterLastBeep(), expected.size()), expected);
    EXPECT_TRUE(host.world().vehicles.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Models, FailedChecks,
    ::testing::Values(
        CheckCase{"Unknown", sim::ModelKind::Unknown, {"hashModelName", "isModelValid"}},
        CheckCase{"VehicleOnly", sim::ModelKind::VehicleOnly, {"hashModelName", "isModelValid"}},
        CheckCase{"ValidOnly",
                  sim::ModelKind::ValidOnly,
                  {"hashModelName", "isModelValid", "isVehicleModel"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
