/*
 * Reports which menu buttons are held by looking up each one's bound key in the keyboard state
 * table.
 */
#include "menu/buttons.h"

#include <cstdint>

#include "host/keyboard.h"
#include "host/natives.h"
#include "settings/settings.h"

void getButtonState(bool* activate, bool* select, bool* back, bool* up, bool* down, bool* left,
                    bool* right, bool* into) {
    KeyBindings bindings = KEY_BINDINGS_UNSET;
    readSettings(bindings);
    // Must stand in KeySlot order, because the loop pairs outputs[slot] with bindings.keys[slot].
    bool* const outputs[KEY_BINDING_COUNT] = {activate, select, back, up, down, left, right, into};
    for (int slot = 0; slot < KEY_BINDING_COUNT; ++slot) {
        if (outputs[slot] != nullptr) {
            *outputs[slot] = isKeyDown(static_cast<std::uint32_t>(bindings.keys[slot]));
        }
    }
}

void menuBeep() { playFrontendSound(); }
