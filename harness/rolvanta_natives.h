// The game functions Rolvanta calls, as the simulated host checks them: hash, name, and
// the kind of each argument slot (sim/natives_table.h). The harness gives the host these
// with the world's answers (ROLVANTA_NATIVES); the settings fuzzer's and the bench's hosts
// take their hashes from here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sim/natives_table.h"

namespace harness {

inline constexpr sim::NativeInfo NATIVES[] = {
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

// The hash of Rolvanta's native of this name, while compiling.
consteval std::uint64_t nativeHash(std::string_view name) { return sim::nativeHash(NATIVES, name); }

inline constexpr std::size_t MOST_NATIVE_SLOTS = sim::mostNativeSlots(NATIVES);

// Rolvanta's natives with the world's answers, for HostOptions::natives.
extern const sim::NativeSet ROLVANTA_NATIVES;

}  // namespace harness
