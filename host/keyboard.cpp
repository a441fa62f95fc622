#include "host/keyboard.h"

#include "host/platform.h"

static constexpr std::array<KeyState, KEY_STATE_COUNT> keyTableAtLoad() {
    std::array<KeyState, KEY_STATE_COUNT> table{};
    for (KeyState& state : table) state = KEY_STATE_AT_LOAD;
    return table;
}

std::array<KeyState, KEY_STATE_COUNT> keyStates = keyTableAtLoad();

// The host may run the keyboard handler and the script on different threads. Relaxed
// atomics make that defined, and on x64 they are the same plain 32-bit stores and loads.
// No order between the fields is needed: each is read on its own. The compiler's atomic
// builtins rather than std::atomic_ref, which the settings page's C++ library lacks.
static_assert(__atomic_always_lock_free(sizeof(std::uint32_t), 0) &&
              __atomic_always_lock_free(sizeof(std::int32_t), 0));

template <typename Field>
static void storeField(Field& field, Field value) {
    __atomic_store_n(&field, value, __ATOMIC_RELAXED);
}

template <typename Field>
static Field loadField(Field& field) {
    return __atomic_load_n(&field, __ATOMIC_RELAXED);
}

void onKeyboardMessage(unsigned long key, unsigned short, unsigned char, int, int withAlt,
                       int wasDownBefore, int isUpNow) {
    if (key >= KEY_STATE_COUNT) return;
    KeyState& state = keyStates[key];
    storeField<std::uint32_t>(state.tick, GetTickCount());
    storeField<std::int32_t>(state.withAlt, withAlt);
    storeField<std::int32_t>(state.wasDownBefore, wasDownBefore);
    storeField<std::int32_t>(state.isUpNow, isUpNow);
}

bool isKeyDown(std::uint32_t key) {
    if (key >= KEY_STATE_COUNT) return false;
    // The message's tick is read before the clock, so the age below never goes negative
    // when the handler writes in between; the unsigned difference stays right across
    // the tick count's wrap.
    const std::uint32_t tick = loadField(keyStates[key].tick);
    const std::uint32_t age = GetTickCount() - tick;
    if (age >= KEY_STATE_WINDOW_MS) return false;
    return loadField(keyStates[key].isUpNow) == 0;
}
