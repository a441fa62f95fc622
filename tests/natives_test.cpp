#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/natives.h"
#include "sim/natives_table.h"
#include "tests/fixture.h"

namespace {

// Pointers reach the host whole: see the wrappers' test below.
TEST(NativeSlots, ArgumentsFillTheLowHalfOnly) {
    EXPECT_EQ(nativeSlot(std::int32_t{-1}), 0x00000000ffffffffull);
    EXPECT_EQ(nativeSlot(std::int32_t{7}), 7u);
    EXPECT_EQ(nativeSlot(std::uint32_t{0xdeadbeef}), 0x00000000deadbeefull);
    EXPECT_EQ(nativeSlot(true), 1u);
    EXPECT_EQ(nativeSlot(false), 0u);
    EXPECT_EQ(nativeSlot(5.0f), 0x0000000040a00000ull);
    EXPECT_EQ(nativeSlot(0.0f), 0u);
    EXPECT_EQ(nativeSlot(-1.0f), 0x00000000bf800000ull);
}

TEST(NativeResults, OnlyTheBytesOfTheResultAreRead) {
    unsigned long long slots[3] = {0xffffffff00000000ull, 0xabcdef0100000000ull, 0};
    EXPECT_FALSE(decodeNativeResult<bool>(slots));
    EXPECT_EQ(decodeNativeResult<std::int32_t>(slots), 0);
    slots[0] = 0x12345678ffffffffull;
    EXPECT_TRUE(decodeNativeResult<bool>(slots));
    EXPECT_EQ(decodeNativeResult<std::int32_t>(slots), -1);
    EXPECT_EQ(decodeNativeResult<std::uint32_t>(slots), 0xffffffffu);

    const float xyz[3] = {1.5f, -2.25f, 1000.0f};
    for (int i = 0; i < 3; ++i) {
        std::uint32_t bits;
        std::memcpy(&bits, &xyz[i], 4);
        slots[i] = 0x7777777700000000ull | bits;
    }
    EXPECT_EQ(decodeNativeResult<float>(slots), 1.5f);
    const NativeVector3 point = decodeNativeResult<NativeVector3>(slots);
    EXPECT_EQ(point.x, 1.5f);
    EXPECT_EQ(point.y, -2.25f);
    EXPECT_EQ(point.z, 1000.0f);
}

using namespace test;
using NativeWrappers = PluginTest;

std::uint64_t addressOf(const void* pointer) { return reinterpret_cast<std::uintptr_t>(pointer); }

// Every wrapper reaches a game function the world knows, with that function's number
// of slots (the simulated host aborts on anything else), its arguments in order, each
// in its own slot and pointers whole, and its result decoded from slots full of junk.
TEST_F(NativeWrappers, EveryWrapperCallsItsGameFunctionWithItsArgumentsInOrder) {
    host.world().player.heading = 300.0f;
    host.world().addModel("HALFMODEL", sim::ModelKind::ValidOnly);
    const char* const adderName = "ADDER";
    const char* const halfName = "HALFMODEL";
    const char* const hello = "HELLO";
    NativeVector3 point{};
    std::int32_t vehicle = 0;
    std::int32_t width = 0, height = 0;
    runOnScriptFiber([&] {
        const std::int32_t player = getPlayerCharacter();
        EXPECT_EQ(player, 0x42);
        EXPECT_EQ(getCharacterHeading(player), 300.0f);
        point = getPointAtOffset(player, 0.0f, 5.0f, 0.0f);
        EXPECT_FLOAT_EQ(point.x, 100.0f + 5.0f * 0.8660254f);
        EXPECT_FLOAT_EQ(point.y, 200.0f + 5.0f * 0.5f);
        EXPECT_EQ(point.z, 30.0f);
        clearSpawnArea(point.x, point.y, point.z, 5.0f);
        const std::uint32_t adder = hashModelName(adderName);
        const std::uint32_t half = hashModelName(halfName);
        EXPECT_TRUE(isModelValid(adder));
        EXPECT_TRUE(isVehicleModel(adder));
        EXPECT_TRUE(isModelValid(half));
        EXPECT_FALSE(isVehicleModel(half));
        EXPECT_FALSE(isModelLoaded(adder));
        requestModelLoad(adder);
        EXPECT_TRUE(isModelLoaded(adder));
        vehicle = createVehicleAt(adder, 1.0f, 2.0f, 3.0f);
        EXPECT_NE(vehicle, 0);
        postCreateVehicle(vehicle);
        setVehicleHeading(vehicle, 390.0f);
        seatCharacterInVehicle(player, vehicle, -1);
        releaseModel(adder);
        releaseVehicle(&vehicle);
        queryScreenSize(&width, &height);
        EXPECT_EQ(width, 1920);
        EXPECT_EQ(height, 1080);
        selectTextFont(1);
        selectTextScale(0.5f);
        selectTextColour(1, 2, 3, 4);
        clearTextOption1();
        clearTextOption2();
        clearTextOption3();
        beginTextDraw();
        addTextString(hello);
        endTextDraw(0.25f, 0.5f);
        beginLineCount();
        addTextString(hello);
        EXPECT_EQ(endLineCount(0.25f, 0.5f), 1);
        EXPECT_FLOAT_EQ(getTextLineHeight(0.5f), sim::World::lineHeightForScale(0.5f));
        drawRectangle(0.5f, 0.5f, 0.1f, 0.1f, 0, 0, 0, 255);
        playFrontendSound();
    });
    const std::uint64_t adder = sim::modelNameHash("ADDER");
    const std::uint64_t half = sim::modelNameHash("HALFMODEL");
    const std::uint64_t handle = static_cast<std::uint32_t>(vehicle);
    const std::uint64_t minusOne = 0x00000000ffffffffull;
    const std::vector<SlotCall> expected = {
        {"getPlayerCharacter", {}, {}},
        {"getCharacterHeading", {0x42}, {}},
        {"getPointAtOffset", {0x42, 0, 0x40a00000, 0}, {}},
        {"clearSpawnArea",
         {floatSlot(point.x), floatSlot(point.y), floatSlot(point.z), 0x40a00000, 1, 1, 1, 1},
         {}},
        {"hashModelName", {addressOf(adderName)}, {"ADDER"}},
        {"hashModelName", {addressOf(halfName)}, {"HALFMODEL"}},
        {"isModelValid", {adder}, {}},
        {"isVehicleModel", {adder}, {}},
        {"isModelValid", {half}, {}},
        {"isVehicleModel", {half}, {}},
        {"isModelLoaded", {adder}, {}},
        {"requestModelLoad", {adder}, {}},
        {"isModelLoaded", {adder}, {}},
        {"createVehicleAt",
         {adder, floatSlot(1.0f), floatSlot(2.0f), floatSlot(3.0f), 0, 1, 1},
         {}},
        {"postCreateVehicle", {handle}, {}},
        {"setVehicleHeading", {handle, floatSlot(390.0f)}, {}},
        {"seatCharacterInVehicle", {0x42, handle, minusOne}, {}},
        {"releaseModel", {adder}, {}},
        {"releaseVehicle", {addressOf(&vehicle)}, {}},
        {"queryScreenSize", {addressOf(&width), addressOf(&height)}, {}},
        {"selectTextFont", {1}, {}},
        {"selectTextScale", {0, 0x3f000000}, {}},
        {"selectTextColour", {1, 2, 3, 4}, {}},
        {"clearTextOption1", {0}, {}},
        {"clearTextOption2", {0, 0, 0, 0, 0}, {}},
        {"clearTextOption3", {0, 0, 0, 0, 0}, {}},
        {"beginTextDraw", {UNKNOWN_ADDRESS}, {"STRING"}},
        {"addTextString", {addressOf(hello)}, {"HELLO"}},
        {"endTextDraw", {floatSlot(0.25f), floatSlot(0.5f)}, {}},
        {"beginLineCount", {UNKNOWN_ADDRESS}, {"STRING"}},
        {"addTextString", {addressOf(hello)}, {"HELLO"}},
        {"endLineCount", {floatSlot(0.25f), floatSlot(0.5f)}, {}},
        {"getTextLineHeight", {0x3f000000, 0}, {}},
        {"drawRectangle",
         {0x3f000000, 0x3f000000, floatSlot(0.1f), floatSlot(0.1f), 0, 0, 0, 255},
         {}},
        {"playFrontendSound",
         {minusOne, UNKNOWN_ADDRESS, UNKNOWN_ADDRESS, 0},
         {"NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET"}},
        {"scriptWait", {0}, {}},
    };
    EXPECT_EQ(receivedCalls(host.calls(), expected), expected);

    ASSERT_EQ(host.world().vehicles.size(), 1u);
    EXPECT_EQ(host.world().vehicles[0].heading, 390.0f);
    EXPECT_TRUE(host.world().vehicles[0].driverSeated);
    EXPECT_TRUE(host.world().vehicles[0].released);
}

}  // namespace
