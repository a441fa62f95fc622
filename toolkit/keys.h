// Names of Windows virtual-key codes, for what rolvanta-sim prints and reads: the
// bindings in `check` and the panel and controls of `play`, and the keys of a `replay`
// script.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/keyboard.h"

namespace tool {

// The keyboard table holds codes 0 to 254; anything else is never down. No key sends
// code 0, so a key's code is from FIRST_KEY_CODE to KEY_CODE_LIMIT - 1.
constexpr std::int32_t KEY_CODE_LIMIT = KEY_STATE_COUNT;
constexpr std::int32_t FIRST_KEY_CODE = 1;

// The first codes of the digit keys' run, the letter keys', the numpad digits' and the
// F-keys'. Not named VK_* as <windows.h> names them, whose macros would clash.
constexpr std::int32_t KEY_CODE_0 = 48, KEY_CODE_A = 65, KEY_CODE_NUMPAD0 = 96, KEY_CODE_F1 = 112;

struct KeyNameEntry {
    std::int32_t code;
    const char* name;
};

// The keys with fixed codes; letters, digits, F-keys and numpad digits are computed.
// IsoBackslash is the key beside the left Shift on ISO keyboards.
inline constexpr KeyNameEntry NAMED_KEYS[] = {
    {1, "MouseLeft"},
    {2, "MouseRight"},
    {4, "MouseMiddle"},
    {5, "MouseX1"},
    {6, "MouseX2"},
    {8, "Backspace"},
    {9, "Tab"},
    {12, "Clear"},
    {13, "Enter"},
    {16, "Shift"},
    {17, "Ctrl"},
    {18, "Alt"},
    {19, "Pause"},
    {20, "CapsLock"},
    {27, "Esc"},
    {32, "Space"},
    {33, "PageUp"},
    {34, "PageDown"},
    {35, "End"},
    {36, "Home"},
    {37, "Left"},
    {38, "Up"},
    {39, "Right"},
    {40, "Down"},
    {44, "PrintScreen"},
    {45, "Insert"},
    {46, "Delete"},
    {91, "LeftWin"},
    {92, "RightWin"},
    {93, "Menu"},
    {106, "Numpad*"},
    {107, "Numpad+"},
    {108, "NumpadSeparator"},
    {109, "Numpad-"},
    {110, "Numpad."},
    {111, "Numpad/"},
    {144, "NumLock"},
    {145, "ScrollLock"},
    {186, ";"},
    {187, "="},
    {188, ","},
    {189, "-"},
    {190, "."},
    {191, "/"},
    {192, "`"},
    {219, "["},
    {220, "\\"},
    {221, "]"},
    {222, "'"},
    {226, "IsoBackslash"},
};

// The code of a key of NAMED_KEYS by its exact name. Meant for constant tables: a name
// that is not there stops the build.
consteval std::int32_t namedKeyCode(std::string_view name) {
    for (const KeyNameEntry& key : NAMED_KEYS) {
        if (name == key.name) return key.code;
    }
    throw "no key of that name";
}

// The name of a key code ("F4", "Enter", "Numpad5", "A", "Digit5"), or null when it has
// none.
const char* keyName(std::int32_t code);

// "115 (F4)", or "7" for a code without a name.
std::string describeKey(std::int32_t code);

// True for a code the plug-in never sees down in the game: outside the key table, or a
// mouse button (isMouseButton, host/hostlib.h).
bool isNeverDown(std::int32_t code);

// A key by name (any letter case, a few common aliases such as "Return" or "PgUp") or
// by decimal code FIRST_KEY_CODE to KEY_CODE_LIMIT - 1; nothing when neither. The digit keys are
// "Digit0" to "Digit9", so a bare number is always a code.
std::optional<std::int32_t> keyCode(std::string_view nameOrCode);

}  // namespace tool
