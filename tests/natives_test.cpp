/*
 * Checks how values are packed into 64-bit slots for calls into the game and read back from result
 * slots, first alone and then through the wrappers. Each wrapper case pairs a function that calls
 * wrappers on the script fiber with one that builds the calls the simulated host should have
 * recorded. Both work on the same WrapperResults object, because some expected slots hold values
 * or addresses known only once the wrappers have run. The expected list is therefore built after
 * the calls, and a case can end with a look at the simulated world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/natives.h"
#include "sim/natives_table.h"
#include "tests/fixture.h"

namespace {

// Pointers reach the host whole: see the wrappers' test below.
TEST(NativeSlots, ArgumentsFillTheLowHalfOnly) {
    // Widened with its sign, -1 would set all 64 bits; the slot must keep its upper 32 at zero.
    EXPECT_EQ(nativeSlot(std::int32_t{-1}), 0x00000000ffffffffull);
    EXPECT_EQ(nativeSlot(std::int32_t{7}), 7u);
    EXPECT_EQ(nativeSlot(std::uint32_t{0xdeadbeef}), 0x00000000deadbeefull);
    EXPECT_EQ(nativeSlot(true), 1u);
    EXPECT_EQ(nativeSlot(false), 0u);
    // A float travels as its bit pattern: 5.0f is 0x40a00000, where a conversion to an integer
    // would give 5.
    EXPECT_EQ(nativeSlot(5.0f), 0x0000000040a00000ull);
    EXPECT_EQ(nativeSlot(0.0f), 0u);
    EXPECT_EQ(nativeSlot(-1.0f), 0x00000000bf800000ull);
}

TEST(NativeResults, OnlyTheBytesOfTheResultAreRead) {
    // Slot 0 has ones above and zeros below, so a bool taken from all 64 bits would come out true.
    unsigned long long slots[3] = {0xffffffff00000000ull, 0xabcdef0100000000ull, 0};
    EXPECT_FALSE(decodeNativeResult<bool>(slots));
    EXPECT_EQ(decodeNativeResult<std::int32_t>(slots), 0);
    slots[0] = 0x12345678ffffffffull;
    EXPECT_TRUE(decodeNativeResult<bool>(slots));
    EXPECT_EQ(decodeNativeResult<std::int32_t>(slots), -1);
    EXPECT_EQ(decodeNativeResult<std::uint32_t>(slots), 0xffffffffu);

    const float xyz[3] = {1.5f, -2.25f, 1000.0f};
    for (int i = 0; i < 3; ++i) {
        // Each component lies in the lower half of its own slot, under junk. The OR keeps the
        // float's bits whole because nativeSlot sets nothing above them. The three values are
        // exact in binary, so plain equality works below.
        slots[i] = 0x7777777700000000ull | nativeSlot(xyz[i]);
    }
    EXPECT_EQ(decodeNativeResult<float>(slots), 1.5f);
    const NativeVector3 point = decodeNativeResult<NativeVector3>(slots);
    EXPECT_EQ(point.x, 1.5f);
    EXPECT_EQ(point.y, -2.25f);
    EXPECT_EQ(point.z, 1000.0f);
}

using namespace test;

std::uint64_t addressOf(const void* pointer) { return reinterpret_cast<std::uintptr_t>(pointer); }

// Named pointers, so that the wrapper call and the expected list use the same address; two equal
// string literals need not share one.
const char* const ADDER_NAME = "ADDER";
const char* const HALF_NAME = "HALFMODEL";
const char* const HELLO = "HELLO";
// The expected lists write this handle as 0x42, so a change to the simulated player's default
// handle has to be made there too.
const std::int32_t PLAYER = sim::Player().handle;
// The slot of a 32-bit -1, which is not sign-extended to 64 bits.
const std::uint64_t MINUS_ONE = 0x00000000ffffffffull;

std::uint64_t adderHash() { return sim::modelNameHash("ADDER"); }

// What a case's wrappers gave back, and the variables whose addresses they were given.
struct WrapperResults {
    // The host records the addresses of some of these variables, so the object must stay in place,
    // uncopied, from the wrapper calls until the comparison.
    NativeVector3 point{};
    std::int32_t vehicle = 0;
    std::int32_t width = 0, height = 0;
};

// Some of the wrappers, called in order on the script fiber with their results checked;
// the calls the game then gets; and what the world keeps of them.
struct WrapperCase {
    const char* name;
    void (*call)(WrapperResults& results);
    std::vector<SlotCall> (*expected)(const WrapperResults& results);
    void (*check)(sim::World& world) = nullptr;
};

// Makes a failing case print its name; GoogleTest finds this overload by argument-dependent
// lookup.
void PrintTo(const WrapperCase& c, std::ostream* os) { *os << c.name; }

void callPlayerWrappers(WrapperResults& results) {
    const std::int32_t player = getPlayerCharacter();
    EXPECT_EQ(player, PLAYER);
    EXPECT_EQ(getCharacterHeading(player), 300.0f);
    const NativeVector3 point = results.point = getPointAtOffset(player, 0.0f, 5.0f, 0.0f);
    // At heading 300 the forward direction is (-sin 300°, cos 300°) = (0.866, 0.5). Five units
    // ahead of a player at (100, 200) is therefore about (104.33, 202.5).
    EXPECT_FLOAT_EQ(point.x, 100.0f + 5.0f * 0.8660254f);
    EXPECT_FLOAT_EQ(point.y, 200.0f + 5.0f * 0.5f);
    EXPECT_EQ(point.z, 30.0f);
    clearSpawnArea(point.x, point.y, point.z, 5.0f);
}

// The point's slots are taken from the results because they are computed during the call. The four
// trailing ones of clearSpawnArea are added by the wrapper, which is given only the point and the
// radius.
std::vector<SlotCall> playerCalls(const WrapperResults& results) {
    const NativeVector3& point = results.point;
    return {
        {"getPlayerCharacter", {}, {}},
        {"getCharacterHeading", {0x42}, {}},
        {"getPointAtOffset", {0x42, 0, 0x40a00000, 0}, {}},
        {"clearSpawnArea",
         {nativeSlot(point.x), nativeSlot(point.y), nativeSlot(point.z), 0x40a00000, 1, 1, 1, 1},
         {}},
    };
}

void callModelWrappers(WrapperResults&) {
    const std::uint32_t adder = hashModelName(ADDER_NAME);
    const std::uint32_t half = hashModelName(HALF_NAME);
    EXPECT_TRUE(isModelValid(adder));
    EXPECT_TRUE(isVehicleModel(adder));
    EXPECT_TRUE(isModelValid(half));
    EXPECT_FALSE(isVehicleModel(half));
    // The same query is made on both sides of the request. The simulated world has the model
    // loaded as soon as it is requested, with no scriptWait in between.
    EXPECT_FALSE(isModelLoaded(adder));
    requestModelLoad(adder);
    EXPECT_TRUE(isModelLoaded(adder));
    releaseModel(adder);
}

// The third list of each entry holds the text behind the pointer arguments, so a name is checked
// both by its address and by its characters.
std::vector<SlotCall> modelCalls(const WrapperResults&) {
    const std::uint64_t adder = adderHash();
    const std::uint64_t half = sim::modelNameHash("HALFMODEL");
    return {
        {"hashModelName", {addressOf(ADDER_NAME)}, {"ADDER"}},
        {"hashModelName", {addressOf(HALF_NAME)}, {"HALFMODEL"}},
        {"isModelValid", {adder}, {}},
        {"isVehicleModel", {adder}, {}},
        {"isModelValid", {half}, {}},
        {"isVehicleModel", {half}, {}},
        {"isModelLoaded", {adder}, {}},
        {"requestModelLoad", {adder}, {}},
        {"isModelLoaded", {adder}, {}},
        {"releaseModel", {adder}, {}},
    };
}

// From a model in memory.
void callVehicleWrappers(WrapperResults& results) {
    const std::uint32_t adder = hashModelName(ADDER_NAME);
    requestModelLoad(adder);
    // A reference and not a copy: releaseVehicle is given the variable's address, and vehicleCalls
    // expects that to be the address of results.vehicle.
    std::int32_t& vehicle = results.vehicle = createVehicleAt(adder, 1.0f, 2.0f, 3.0f);
    EXPECT_NE(vehicle, 0);
    postCreateVehicle(vehicle);
    // Beyond a full turn on purpose: checkVehicle expects 390 back, not 30, so the value must pass
    // through unwrapped.
    setVehicleHeading(vehicle, 390.0f);
    seatCharacterInVehicle(PLAYER, vehicle, -1);
    releaseVehicle(&vehicle);
}

std::vector<SlotCall> vehicleCalls(const WrapperResults& results) {
    const std::uint64_t adder = adderHash();
    // Going through 32 unsigned bits keeps the upper half zero even for a negative handle. The
    // value is read after releaseVehicle has run, so the list matches only if the release leaves
    // the variable unchanged.
    const std::uint64_t handle = static_cast<std::uint32_t>(results.vehicle);
    return {
        {"hashModelName", {addressOf(ADDER_NAME)}, {"ADDER"}},
        {"requestModelLoad", {adder}, {}},
        {"createVehicleAt",
         {adder, nativeSlot(1.0f), nativeSlot(2.0f), nativeSlot(3.0f), 0, 1, 1},
         {}},
        {"postCreateVehicle", {handle}, {}},
        {"setVehicleHeading", {handle, nativeSlot(390.0f)}, {}},
        {"seatCharacterInVehicle", {0x42, handle, MINUS_ONE}, {}},
        {"releaseVehicle", {addressOf(&results.vehicle)}, {}},
    };
}

void checkVehicle(sim::World& world) {
    // Has to be an ASSERT, since the lines below index the first vehicle.
    ASSERT_EQ(world.vehicles.size(), 1u);
    EXPECT_EQ(world.vehicles[0].heading, 390.0f);
    EXPECT_TRUE(world.vehicles[0].driverSeated);
    EXPECT_TRUE(world.vehicles[0].released);
}

void callTextWrappers(WrapperResults& results) {
    queryScreenSize(&results.width, &results.height);
    EXPECT_EQ(results.width, 1920);
    EXPECT_EQ(results.height, 1080);
    selectTextFont(1);
    selectTextScale(0.5f);
    selectTextColour(1, 2, 3, 4);
    clearTextOption1();
    clearTextOption2();
    clearTextOption3();
    beginTextDraw();
    addTextString(HELLO);
    endTextDraw(0.25f, 0.5f);
    // The text goes through a second begin, add and end sequence, this time to be counted: HELLO
    // fits on one line.
    beginLineCount();
    addTextString(HELLO);
    EXPECT_EQ(endLineCount(0.25f, 0.5f), 1);
    EXPECT_FLOAT_EQ(getTextLineHeight(0.5f), sim::World::lineHeightForScale(0.5f));
}

// UNKNOWN_ADDRESS marks a string that belongs to the wrapper, whose address the test cannot name;
// only its text is compared. The zeros around the scale show that selectTextScale puts its one
// argument in the second slot and getTextLineHeight in the first.
std::vector<SlotCall> textCalls(const WrapperResults& results) {
    return {
        {"queryScreenSize", {addressOf(&results.width), addressOf(&results.height)}, {}},
        {"selectTextFont", {1}, {}},
        {"selectTextScale", {0, 0x3f000000}, {}},
        {"selectTextColour", {1, 2, 3, 4}, {}},
        {"clearTextOption1", {0}, {}},
        {"clearTextOption2", {0, 0, 0, 0, 0}, {}},
        {"clearTextOption3", {0, 0, 0, 0, 0}, {}},
        {"beginTextDraw", {UNKNOWN_ADDRESS}, {"STRING"}},
        {"addTextString", {addressOf(HELLO)}, {"HELLO"}},
        {"endTextDraw", {nativeSlot(0.25f), nativeSlot(0.5f)}, {}},
        {"beginLineCount", {UNKNOWN_ADDRESS}, {"STRING"}},
        {"addTextString", {addressOf(HELLO)}, {"HELLO"}},
        {"endLineCount", {nativeSlot(0.25f), nativeSlot(0.5f)}, {}},
        {"getTextLineHeight", {0x3f000000, 0}, {}},
    };
}

void callRectangleAndSoundWrappers(WrapperResults&) {
    drawRectangle(0.5f, 0.5f, 0.1f, 0.1f, 0, 0, 0, 255);
    playFrontendSound();
}

std::vector<SlotCall> rectangleAndSoundCalls(const WrapperResults&) {
    // The sound wrapper takes no arguments, so all four of its slots, the -1 and both names
    // included, are constants of its own.
    return {
        {"drawRectangle",
         {0x3f000000, 0x3f000000, nativeSlot(0.1f), nativeSlot(0.1f), 0, 0, 0, 255},
         {}},
        {"playFrontendSound",
         {MINUS_ONE, UNKNOWN_ADDRESS, UNKNOWN_ADDRESS, 0},
         {"NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET"}},
    };
}

// A case without a fourth member leaves check null and is judged by its calls alone.
const WrapperCase WRAPPER_CASES[] = {
    {"Player", callPlayerWrappers, playerCalls},
    {"Models", callModelWrappers, modelCalls},
    {"Vehicle", callVehicleWrappers, vehicleCalls, checkVehicle},
    {"ScreenAndText", callTextWrappers, textCalls},
    {"RectangleAndSound", callRectangleAndSoundWrappers, rectangleAndSoundCalls},
};

class NativeWrappers : public PluginTest, public ::testing::WithParamInterface<WrapperCase> {};

// Every wrapper reaches a game function the world knows, with that function's number
// of slots (the simulated host aborts on anything else), its arguments in order, each
// in its own slot and pointers whole, and its result decoded from slots full of junk.
TEST_P(NativeWrappers, CallTheirGameFunctionsWithTheirArgumentsInOrder) {
    const WrapperCase& c = GetParam();
    // The world is prepared before the fiber runs, because callPlayerWrappers relies on this
    // heading and callModelWrappers on a model that is valid without being a vehicle.
    host.world().player.heading = 300.0f;
    host.world().addModel("HALFMODEL", sim::ModelKind::ValidOnly);
    WrapperResults results;
    host.runOnScriptFiber([&] { c.call(results); });
    std::vector<SlotCall> expected = c.expected(results);
    // No wrapper makes this call: the run on the script fiber ends with a wait of 0, which is
    // recorded after the case's own calls.
    expected.push_back({"scriptWait", {0}, {}});
    EXPECT_EQ(receivedCalls(host.calls(), expected), expected);
    if (c.check != nullptr) c.check(host.world());
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Wrappers, NativeWrappers, ::testing::ValuesIn(WRAPPER_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
