// The typed layer over the host's three-step native call: one wrapper per game
// function the system uses, with each argument laid out in its own 64-bit slot and
// each result decoded from the host's result slots.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "host/hostlib.h"

using NativeHash = std::uint64_t;

// A world position as the host returns it: three 64-bit slots, each holding a float in
// its low four bytes. The high four bytes of each slot are the host's and mean nothing.
struct NativeVector3 {
    float x;
    std::uint32_t xPadding;
    float y;
    std::uint32_t yPadding;
    float z;
    std::uint32_t zPadding;
};
static_assert(sizeof(NativeVector3) == 24, "a position is three 64-bit slots");

template <typename Result>
Result decodeNativeResult(const unsigned long long* slots) {
    if constexpr (std::is_void_v<Result>) {
        (void)slots;
    } else if constexpr (std::is_same_v<Result, bool>) {
        std::uint32_t low;
        std::memcpy(&low, slots, sizeof low);
        return low != 0;
    } else {
        static_assert(sizeof(Result) == 4 || std::is_same_v<Result, NativeVector3>);
        Result result;
        std::memcpy(&result, slots, sizeof result);
        return result;
    }
}

// Arguments are evaluated by the caller before nativeInit opens the call, so no other
// native can run between this call's init, pushes and call.
template <typename Result, typename... Arguments>
Result invokeNative(NativeHash hash, Arguments... arguments) {
    nativeInit(hash);
    (nativePush64(nativeSlot(arguments)), ...);
    return decodeNativeResult<Result>(nativeCall());
}

std::int32_t getPlayerCharacter();
float getCharacterHeading(std::int32_t character);
NativeVector3 getPointAtOffset(std::int32_t entity, float offsetX, float offsetY, float offsetZ);
void clearSpawnArea(float x, float y, float z, float radius);
std::uint32_t hashModelName(const char* modelName);
bool isModelValid(std::uint32_t model);
bool isVehicleModel(std::uint32_t model);
void requestModelLoad(std::uint32_t model);
bool isModelLoaded(std::uint32_t model);
std::int32_t createVehicleAt(std::uint32_t model, float x, float y, float z);
void postCreateVehicle(std::int32_t vehicle);
void setVehicleHeading(std::int32_t vehicle, float heading);
void seatCharacterInVehicle(std::int32_t character, std::int32_t vehicle, std::int32_t seat);
void releaseModel(std::uint32_t model);
void releaseVehicle(std::int32_t* vehicle);
void queryScreenSize(std::int32_t* width, std::int32_t* height);
void selectTextFont(std::int32_t font);
void selectTextScale(float scale);
void selectTextColour(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha);
void clearTextOption1();
void clearTextOption2();
void clearTextOption3();
void beginTextDraw();
void addTextString(const char* text);
void endTextDraw(float x, float y);
void beginLineCount();
std::int32_t endLineCount(float x, float y);
float getTextLineHeight(float scale);
void drawRectangle(float centreX, float centreY, float width, float height, std::int32_t red,
                   std::int32_t green, std::int32_t blue, std::int32_t alpha);
void playFrontendSound();
