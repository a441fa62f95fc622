#include "host/keyboard.h"

#include "host/platform.h"

static constexpr std::array<KeyState, KEY_STATE_COUNT> keyTableAtLoad() {
    std::array<KeyState, KEY_STATE_COUNT> table{};
    for (KeyState& state : table) state = KEY_STATE_AT_LOAD;
    return table;
}

std::array<KeyState, KEY_STATE_COUNT> keyStates = keyTableAtLoad();

void onKeyboardMessage(unsigned long key, unsigned short, unsigned char, int, int withAlt,
                       int wasDownBefore, int isUpNow) {
    if (key >= KEY_STATE_COUNT) return;
    KeyState& state = keyStates[key];
    state.tick = GetTickCount();
    state.withAlt = withAlt;
    state.wasDownBefore = wasDownBefore;
    state.isUpNow = isUpNow;
}

bool isKeyDown(std::uint32_t key) {
    if (key >= KEY_STATE_COUNT) return false;
    // The message's tick is read before the clock, so the age below never goes negative
    // when the handler writes in between; the unsigned difference stays right across
    // the tick count's wrap.
    const std::uint32_t tick = keyStates[key].tick;
    const std::uint32_t age = GetTickCount() - tick;
    if (age >= KEY_STATE_WINDOW_MS) return false;
    return keyStates[key].isUpNow == 0;
}
