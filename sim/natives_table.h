// The game functions the simulated world answers: hash, name, and the kind of each
// argument slot, written down from the game's side so a wrong hash or a wrong slot
// count in the plug-in shows as a failure rather than being answered. The world, the
// settings fuzzer's host and the bench's host all take their hashes from here.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace sim {

// Argument kinds, one letter per slot: i 32-bit integer, f 32-bit float, s address of a
// NUL-terminated string, p address of a 32-bit integer.
struct NativeInfo {
    std::uint64_t hash;
    const char* name;
    const char* arguments;
};

inline constexpr NativeInfo NATIVES[] = {
    {0xd80958fc74e988a6, "getPlayerCharacter", ""},
    {0xe83d4f9ba2a38914, "getCharacterHeading", "i"},
    {0x1899f328b0e12848, "getPointAtOffset", "ifff"},
    {0xa56f01f3765b93a0, "clearSpawnArea", "ffffiiii"},
    {0xd24d37cc275948cc, "hashModelName", "s"},
    {0x35b9e0803292b641, "isModelValid", "i"},
    {0x19aac8f07bfec53e, "isVehicleModel", "i"},
    {0x963d27a58df860ac, "requestModelLoad", "i"},
    {0x98a4eb5d89a0c952, "isModelLoaded", "i"},
    {0xaf35d0d2583051b0, "createVehicleAt", "iffffii"},
    {0x49733e92263139d1, "postCreateVehicle", "i"},
    {0x8e2530aa8ada980e, "setVehicleHeading", "if"},
    {0xf75b0d629e1c063d, "seatCharacterInVehicle", "iii"},
    {0xe532f5d78798daab, "releaseModel", "i"},
    {0x629bfa74418d6239, "releaseVehicle", "p"},
    {0x888d57e407e63624, "queryScreenSize", "pp"},
    {0x66e0276cc5f6b9da, "selectTextFont", "i"},
    {0x07c837f9a01c34c9, "selectTextScale", "ff"},
    {0xbe6b23ffa53fb442, "selectTextColour", "iiii"},
    {0xc02f4dbfb51d988b, "clearTextOption1", "i"},
    {0x465c84bc39f1c351, "clearTextOption2", "iiiii"},
    {0x441603240d202fa6, "clearTextOption3", "iiiii"},
    {0x25fbb336df1804cb, "beginTextDraw", "s"},
    {0x6c188be134e074aa, "addTextString", "s"},
    {0xcd015e5bb0d96a57, "endTextDraw", "ff"},
    {0x521fb041d93dd0e4, "beginLineCount", "s"},
    {0x9040dfb09be75706, "endLineCount", "ff"},
    {0xdb88a37483346780, "getTextLineHeight", "fi"},
    {0x3a618a217e5154f0, "drawRectangle", "ffffiiii"},
    {0x67c540aa08e4a6f5, "playFrontendSound", "issi"},
};

// The hash of the native of this name, looked up while compiling: a name the table
// does not hold is a compile error, and a switch on hashes costs what it did with
// literals.
consteval std::uint64_t nativeHash(std::string_view name) {
    for (const NativeInfo& native : NATIVES) {
        if (name == native.name) return native.hash;
    }
    throw "no native of this name";
}

// The most argument slots any native takes: what a host that keeps them in a fixed array
// must hold.
consteval std::size_t mostNativeSlots() {
    std::size_t most = 0;
    for (const NativeInfo& native : NATIVES) {
        most = std::max(most, std::string_view(native.arguments).size());
    }
    return most;
}
inline constexpr std::size_t MOST_NATIVE_SLOTS = mostNativeSlots();

const NativeInfo* findNative(std::uint64_t hash);

// The address an argument slot of kind s or p holds.
template <typename T>
T* slotAddress(std::uint64_t slot) {
    return reinterpret_cast<T*>(static_cast<std::uintptr_t>(slot));
}

// The native a call addresses, once its slots fit it: as many slots as it takes, no bits
// in the high half of an integer or a float, no null address. Anything else fails.
const NativeInfo& checkedNative(std::uint64_t hash, std::span<const std::uint64_t> slots);

// What hashModelName answers: FNV-1a over the lower-cased name, as the game's hash does
// not care about letter case.
std::uint32_t modelNameHash(std::string_view name);

}  // namespace sim
