#include <gtest/gtest.h>

#include <cstring>

#include "host/natives.h"
#include "tests/fixture.h"

namespace {

TEST(NativeSlots, ArgumentsFillTheLowHalfOnlyAndPointersWhole) {
    int target = 0;
    EXPECT_EQ(nativeSlot(std::int32_t{-1}), 0x00000000ffffffffull);
    EXPECT_EQ(nativeSlot(std::int32_t{7}), 7u);
    EXPECT_EQ(nativeSlot(std::uint32_t{0xdeadbeef}), 0x00000000deadbeefull);
    EXPECT_EQ(nativeSlot(true), 1u);
    EXPECT_EQ(nativeSlot(false), 0u);
    EXPECT_EQ(nativeSlot(5.0f), 0x0000000040a00000ull);
    EXPECT_EQ(nativeSlot(0.0f), 0u);
    EXPECT_EQ(nativeSlot(-1.0f), 0x00000000bf800000ull);
    EXPECT_EQ(nativeSlot(static_cast<const void*>(&target)), reinterpret_cast<std::uintptr_t>(&target));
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

class NativeWrappers : public test::PluginTest {};

// Every wrapper reaches a game function the world knows, with that function's number
// of slots (the simulated host aborts on anything else), and its result decoded from
// slots full of junk.
TEST_F(NativeWrappers, EveryWrapperCallsItsGameFunction) {
    host.world().player.heading = 300.0f;
    host.world().addModel("HALFMODEL", sim::ModelKind::ValidOnly);
    runOnScriptFiber([] {
        const std::int32_t player = getPlayerCharacter();
        EXPECT_EQ(player, 0x42);
        EXPECT_EQ(getCharacterHeading(player), 300.0f);
        const NativeVector3 point = getPointAtOffset(player, 0.0f, 5.0f, 0.0f);
        EXPECT_FLOAT_EQ(point.x, 100.0f + 5.0f * 0.8660254f);
        EXPECT_FLOAT_EQ(point.y, 200.0f + 5.0f * 0.5f);
        EXPECT_EQ(point.z, 30.0f);
        clearSpawnArea(point.x, point.y, point.z, 5.0f);
        const std::uint32_t adder = hashModelName("ADDER");
        const std::uint32_t half = hashModelName("HALFMODEL");
        EXPECT_TRUE(isModelValid(adder));
        EXPECT_TRUE(isVehicleModel(adder));
        EXPECT_TRUE(isModelValid(half));
        EXPECT_FALSE(isVehicleModel(half));
        EXPECT_FALSE(isModelLoaded(adder));
        requestModelLoad(adder);
        EXPECT_TRUE(isModelLoaded(adder));
        std::int32_t vehicle = createVehicleAt(adder, 1.0f, 2.0f, 3.0f);
        EXPECT_NE(vehicle, 0);
        postCreateVehicle(vehicle);
        setVehicleHeading(vehicle, 390.0f);
        seatCharacterInVehicle(player, vehicle, -1);
        releaseModel(adder);
        releaseVehicle(&vehicle);
        std::int32_t width = 0, height = 0;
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
        addTextString("HELLO");
        endTextDraw(0.25f, 0.5f);
        beginLineCount();
        addTextString("HELLO");
        EXPECT_EQ(endLineCount(0.25f, 0.5f), 1);
        EXPECT_FLOAT_EQ(getTextLineHeight(0.5f), sim::World::lineHeightForScale(0.5f));
        drawRectangle(0.5f, 0.5f, 0.1f, 0.1f, 0, 0, 0, 255);
        playFrontendSound();
    });
    const std::vector<std::string> expected = {
        "getPlayerCharacter", "getCharacterHeading", "getPointAtOffset", "clearSpawnArea",
        "hashModelName", "hashModelName", "isModelValid", "isVehicleModel", "isModelValid",
        "isVehicleModel", "isModelLoaded", "requestModelLoad", "isModelLoaded", "createVehicleAt",
        "postCreateVehicle", "setVehicleHeading", "seatCharacterInVehicle", "releaseModel",
        "releaseVehicle", "queryScreenSize", "selectTextFont", "selectTextScale", "selectTextColour",
        "clearTextOption1", "clearTextOption2", "clearTextOption3", "beginTextDraw", "addTextString",
        "endTextDraw", "beginLineCount", "addTextString", "endLineCount", "getTextLineHeight",
        "drawRectangle", "playFrontendSound", "scriptWait"};
    EXPECT_EQ(callNames(), expected);

    const auto& calls = host.calls();
    auto slotsOf = [&](const char* name) {
        for (const auto& call : calls) {
            if (call.name == name) return call.arguments;
        }
        return std::vector<std::uint64_t>{};
    };
    EXPECT_EQ(slotsOf("seatCharacterInVehicle")[2], 0x00000000ffffffffull);
    const std::vector<std::uint64_t> clearing = slotsOf("clearSpawnArea");
    EXPECT_EQ(std::vector<std::uint64_t>(clearing.begin() + 3, clearing.end()),
              (std::vector<std::uint64_t>{0x40a00000, 1, 1, 1, 1}));
    const std::vector<std::uint64_t> creation = slotsOf("createVehicleAt");
    EXPECT_EQ(std::vector<std::uint64_t>(creation.begin() + 4, creation.end()),
              (std::vector<std::uint64_t>{0, 1, 1}));
    EXPECT_EQ(slotsOf("selectTextScale"), (std::vector<std::uint64_t>{0, 0x3f000000}));
    EXPECT_EQ(slotsOf("playFrontendSound")[0], 0x00000000ffffffffull);
    EXPECT_EQ(slotsOf("playFrontendSound")[3], 0u);
    for (const auto& call : calls) {
        if (call.name == "playFrontendSound") {
            EXPECT_EQ(call.texts, (std::vector<std::string>{"NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET"}));
        }
        if (call.name == "beginTextDraw" || call.name == "beginLineCount") {
            EXPECT_EQ(call.texts, std::vector<std::string>{"STRING"});
        }
    }
    ASSERT_EQ(host.world().vehicles.size(), 1u);
    EXPECT_EQ(host.world().vehicles[0].heading, 390.0f);
    EXPECT_TRUE(host.world().vehicles[0].driverSeated);
    EXPECT_TRUE(host.world().vehicles[0].released);
}

}  // namespace
