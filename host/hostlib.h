// Our declarations of the eight functions the game's script host library exports.
// The host library is built with MSVC and exports them under their MSVC-decorated C++
// names, so the parameter types below are exactly the host's. GCC cannot bind a
// declaration to such a name itself: it hands an asm label to the assembler unquoted,
// and '?' is no symbol character there. So on Windows the functions are imported under
// plain C names, and the import library made from host/ScriptHookV.def maps each one to
// its decorated name in the host library's export table.
#pragma once

#include <cstdint>
#include <cstring>

#include "host/platform.h"

// The host library's file, in the game's folder.
constexpr char HOST_LIBRARY_FILE_NAME[] = "ScriptHookV.dll";

// The mouse buttons' codes. The host forwards keyboard messages only, so the keyboard
// handler never gets one and the plug-in never sees one down.
constexpr std::int32_t MOUSE_BUTTON_CODES[] = {1, 2, 4, 5, 6};
constexpr bool isMouseButton(std::int64_t code) {
    for (const std::int32_t mouse : MOUSE_BUTTON_CODES) {
        if (code == mouse) return true;
    }
    return false;
}

using ScriptEntry = void (*)();
using KeyboardHandler = void (*)(unsigned long key, unsigned short repeats, unsigned char scanCode,
                                 int isExtended, int withAlt, int wasDownBefore, int isUpNow);

#if defined(_WIN32)
#define HOST_IMPORT extern "C" __declspec(dllimport)
#else
#define HOST_IMPORT
#endif

HOST_IMPORT void scriptRegister(HINSTANCE module, ScriptEntry script);
HOST_IMPORT void scriptUnregister(ScriptEntry script);
HOST_IMPORT void keyboardHandlerRegister(KeyboardHandler handler);
HOST_IMPORT void keyboardHandlerUnregister(KeyboardHandler handler);
HOST_IMPORT void scriptWait(unsigned long milliseconds);
HOST_IMPORT void nativeInit(unsigned long long hash);
HOST_IMPORT void nativePush64(unsigned long long value);
HOST_IMPORT unsigned long long* nativeCall();

// nativePush64 takes each argument in a 64-bit slot of its own, built from zero: 32-bit
// values are never sign-extended, so -1 reaches the host as 0x00000000ffffffff.
inline std::uint64_t nativeSlot(std::int32_t value) { return static_cast<std::uint32_t>(value); }
inline std::uint64_t nativeSlot(std::uint32_t value) { return value; }
inline std::uint64_t nativeSlot(bool value) { return value ? 1u : 0u; }
inline std::uint64_t nativeSlot(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
// The float in a slot's low four bytes, as an argument or a result holds it.
inline float slotFloat(std::uint64_t slot) {
    const auto bits = static_cast<std::uint32_t>(slot);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
inline std::uint64_t nativeSlot(const void* pointer) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pointer));
}
