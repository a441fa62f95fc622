/*
 * Plays key presses into the menu on a simulated host and checks two results: the ordered log of
 * native calls and the vehicles left in the simulated world. A typical test starts the plug-in,
 * opens a page, clears the log and then presses the key under test, so the log holds little else.
 * The helpers cut that log after the last beep and trim it to the length of the expected list,
 * which keeps later menu drawing out of the comparison.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "host/natives.h"
#include "tests/fixture.h"

namespace {

using namespace test;
using Spawning = PluginTest;

// Zero-based, as it is compared with screen().active after going back.
constexpr int PLANES_ENTRY = 7;

// The calls from the last beep on, as "name" or "scriptWait(ms)".
std::vector<std::string> callsAfterLastBeep(const sim::Host& host) {
    // Without a beep the whole log is returned; with the beep as its last call, nothing is.
    std::size_t from = 0;
    for (std::size_t i = 0; i < host.calls().size(); ++i) {
        if (host.calls()[i].name == "playFrontendSound") from = i + 1;
    }
    std::vector<std::string> out;
    for (std::size_t i = from; i < host.calls().size(); ++i) {
        const auto& call = host.calls()[i];
        // A record with hash 0 is a wait, not a native, and its milliseconds are in the first
        // argument.
        out.push_back(call.hash == 0 ? "scriptWait(" + std::to_string(call.arguments[0]) + ")"
                                     : call.name);
    }
    return out;
}

std::vector<std::string> prefix(std::vector<std::string> calls, std::size_t n) {
    // Without the min, resize would pad a short log with empty strings.
    calls.resize(std::min(n, calls.size()));
    return calls;
}

// The last call of `name`; a test that asks for a call never made fails here.
const sim::NativeCallRecord& lastCall(const sim::Host& host, const std::string& name) {
    // Searches from the end, so the newest call wins. The result refers into the host's log and
    // must be read before that is cleared.
    for (auto it = host.calls().rbegin(); it != host.calls().rend(); ++it) {
        if (it->name == name) return *it;
    }
    throw std::runtime_error("no call of " + name);
}

float slotFloat(std::uint64_t slot) {
    // The float sits in the low 32 bits of the slot; copying its bytes gives, for example, 5.0f
    // for 0x40a00000.
    const std::uint32_t bits = static_cast<std::uint32_t>(slot);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

// Open, "Planes", "DODO", into: the whole road from a key press to a seated player.
TEST_F(Spawning, TheRoadOfOneSpawn) {
    // A heading whose sum with 90 passes 360 shows that the vehicle gets 390, not 30.
    host.world().player.heading = 300.0f;
    start();
    openMainMenuEntry(PLANES_ENTRY);
    tap(VK_DOWN);
    tap(VK_DOWN);
    EXPECT_EQ(screen().entries[screen().active], "DODO");
    host.clearCalls();
    const int beepsBefore = beeps();
    tap(VK_F);
    // Exactly one beep, so the calls compared below begin at this key press.
    EXPECT_EQ(beeps(), beepsBefore + 1);
    const std::vector<std::string>& expected = SEATED_SPAWN_CALLS;
    EXPECT_EQ(prefix(callsAfterLastBeep(host), expected.size()), expected);

    // 0x40a00000 is 5.0f bit for bit: 5 ahead, with no offset on the other two axes.
    EXPECT_EQ(lastCall(host, "getPointAtOffset").arguments,
              (std::vector<std::uint64_t>{0x42, 0, 0x40a00000, 0}));
    EXPECT_EQ(slotFloat(lastCall(host, "setVehicleHeading").arguments[1]), 390.0f);
    // The seat is a 32-bit -1 with the slot's upper half zero; a sign-extended 64-bit -1 would
    // fail here.
    EXPECT_EQ(lastCall(host, "seatCharacterInVehicle").arguments[2], 0x00000000ffffffffull);

    ASSERT_EQ(host.world().vehicles.size(), 1u);
    const sim::Vehicle& dodo = host.world().vehicles[0];
    EXPECT_EQ(dodo.model, "DODO");
    // At heading 300 the forward direction is (-sin 300, cos 300) = (0.866, 0.5), which puts the
    // vehicle near (104.33, 202.5).
    EXPECT_FLOAT_EQ(dodo.x, 100.0f + 5.0f * 0.8660254f);
    EXPECT_FLOAT_EQ(dodo.y, 200.0f + 5.0f * 0.5f);
    EXPECT_EQ(dodo.z, 30.0f);
    EXPECT_EQ(dodo.heading, 390.0f);
    EXPECT_TRUE(dodo.driverSeated);
    EXPECT_TRUE(dodo.released);
    EXPECT_EQ(host.world().findModel("DODO")->releases, 1);
    EXPECT_EQ(screen().title, "     Planes");
    EXPECT_EQ(screen().entries[screen().active], "DODO");

    tap(VK_BACK);
    EXPECT_EQ(screen().title, "     MIRKOVA");
    EXPECT_EQ(screen().active, PLANES_ENTRY);
    tap(VK_BACK);
    EXPECT_FALSE(screen().open());
}

// The player stands at (100, 200, 30) facing north: 5 m ahead is (100, 205, 30).
TEST_F(Spawning, SelectCreatesTheSameVehicleWithoutSeatingTwiceAtTheSamePoint) {
    start();
    openMainMenuEntry(PLANES_ENTRY);
    tap(VK_RETURN);
    tap(VK_RETURN);
    ASSERT_EQ(host.world().vehicles.size(), 2u);
    for (const auto& vehicle : host.world().vehicles) {
        EXPECT_EQ(vehicle.model, "CARGOPLANE");
        EXPECT_FALSE(vehicle.driverSeated);
        EXPECT_EQ(vehicle.x, 100.0f);
        EXPECT_EQ(vehicle.y, 205.0f);
        EXPECT_EQ(vehicle.z, 30.0f);
        // The player's heading of 0 plus 90.
        EXPECT_EQ(vehicle.heading, 90.0f);
    }
    EXPECT_EQ(host.world().player.vehicle, 0);
}

TEST_F(Spawning, ASlowModelIsPolledOncePerFrame) {
    host.world().setLoadFrames("CARGOPLANE", 5);
    start();
    openMainMenuEntry(PLANES_ENTRY);
    host.clearCalls();
    tap(VK_RETURN);
    std::vector<std::string> expected = {"hashModelName", "isModelValid", "isVehicleModel",
                                         "requestModelLoad"};
    // Five polls fail, each followed by a wait of one frame; the sixth succeeds and the spawn goes
    // on without another wait.
    for (int frame = 0; frame < 5; ++frame)
        expected.insert(expected.end(), {"isModelLoaded", "scriptWait(0)"});
    expected.insert(expected.end(), {"isModelLoaded", "getPlayerCharacter"});
    EXPECT_EQ(prefix(callsAfterLastBeep(host), expected.size()), expected);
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
    tap(VK_RETURN);
    host.runFor(10000);
    EXPECT_TRUE(host.world().vehicles.empty());
    const sim::Model& model = *host.world().findModel("CARGOPLANE");
    EXPECT_EQ(model.requests, 1);
    // Giving up must still release the one request.
    EXPECT_EQ(model.releases, 1);
    // Measured from request to release, so the time spent opening the menu does not count.
    const std::uint32_t waited =
        lastCall(host, "releaseModel").tick - lastCall(host, "requestModelLoad").tick;
    EXPECT_EQ(waited, 10000u);
    // The page is idle again and answers the next key.
    EXPECT_EQ(screen().title, "     Planes");
    tap(VK_DOWN);
    EXPECT_EQ(screen().active, 1);
}

// Held on a model that never loads, select tries again after each give-up: every
// request is released, and the page is drawn only for the one frame between tries.
TEST_F(Spawning, SelectHeldOnAModelThatNeverLoadsReleasesEveryTry) {
    host.world().setLoadFrames("CARGOPLANE", sim::LOADS_NEVER);
    start();
    openMainMenuEntry(PLANES_ENTRY);
    host.clearFrames();
    host.press(VK_RETURN);
    host.runFor(25000);
    host.release(VK_RETURN);
    std::size_t drawnFrames = 0;
    // A frame without items is one in which the menu was not drawn, as while a load is awaited.
    for (const sim::Frame& frame : host.frames()) drawnFrames += frame.items.empty() ? 0 : 1;
    EXPECT_EQ(drawnFrames, 2u);  // one after each give-up
    // The tries end after about 10 and 20 seconds, so the third is still waiting when the key is
    // released at 25; this lets it run out.
    host.runFor(10000);
    const sim::Model& model = *host.world().findModel("CARGOPLANE");
    EXPECT_EQ(model.requests, 3);
    EXPECT_EQ(model.releases, 3);
    EXPECT_TRUE(host.world().vehicles.empty());
    EXPECT_EQ(screen().title, "     Planes");
}

struct CheckCase {
    const char* name;
    sim::ModelKind kind;
    std::vector<std::string> calls;  // after the beep, before the menu draws again
};

// Lets a failing case print its name instead of the struct's bytes.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class FailedChecks : public PluginTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(FailedChecks, StopWithoutAnotherNativeOfTheSpawn) {
    host.world().addModel("CANDIDATE", GetParam().kind);
    start(std::string(STANDARD_INI) + "Model_1_FoV=CANDIDATE\n");
    openMainMenuEntry(9);
    // An unknown favourite shows as "-", yet selecting it still reaches the first model check.
    EXPECT_EQ(screen().entries[0], GetParam().kind == sim::ModelKind::Unknown ? "-" : "CANDIDATE");
    host.clearCalls();
    host.press(VK_RETURN);
    host.step();
    host.release(VK_RETURN);
    std::vector<std::string> expected = GetParam().calls;
    // The menu's next drawing begins with this call. Expecting it right after the checks proves
    // that no spawn call came between, which a bare prefix comparison would miss.
    expected.push_back("queryScreenSize");
    EXPECT_EQ(prefix(callsAfterLastBeep(host), expected.size()), expected);
    EXPECT_TRUE(host.world().vehicles.empty());
}

// VehicleOnly stops at the first check like Unknown, so isVehicleModel is never asked; ValidOnly
// passes the first and stops at the second.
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
