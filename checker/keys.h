// Names of Windows virtual-key codes, for what rolvanta-sim prints and reads: the
// bindings in `check` and the panel and controls of `play`, and the keys of a `replay`
// script; and what each button does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/keyboard.h"

#include "settings/settings.h"

namespace tool {

// The keyboard table holds codes 0 to 254; anything else is never down. No key sends
// code 0, so a key's code is from FIRST_KEY_CODE to KEY_CODE_LIMIT - 1.
constexpr std::int32_t KEY_CODE_LIMIT = KEY_STATE_COUNT;
constexpr std::int32_t FIRST_KEY_CODE = 1;

// The first codes of the digit keys' run, the letter keys' and the F-keys'. Not named
// VK_* as <windows.h> names them, whose macros would clash.
constexpr std::int32_t KEY_CODE_0 = 48, KEY_CODE_A = 65, KEY_CODE_F1 = 112;

// What each button does, in the order of KeySlot.
extern const char* const BUTTON_PURPOSES[KEY_BINDING_COUNT];

// The name of a key code ("F4", "Enter", "Numpad5", "A", "Digit5"), or null when it has
// none.
const char* keyName(std::int32_t code);

// "115 (F4)", or "7" for a code without a name.
std::string describeKey(std::int32_t code);

// True for the mouse buttons' codes: keyboard messages never carry them.
bool isMouseButton(std::int32_t code);

// True for a code the plug-in never sees down in the game: outside the key table, or a
// mouse button.
bool isNeverDown(std::int32_t code);

// A key by name (any letter case, a few common aliases such as "Return" or "PgUp") or
// by decimal code 1 to 254; nothing when neither. The digit keys are "Digit0" to
// "Digit9", so a bare number is always a code.
std::optional<std::int32_t> keyCode(std::string_view nameOrCode);

}  // namespace tool
