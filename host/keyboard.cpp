#include "host/keyboard.h"

#include <atomic>

#include "host/platform.h"

static constexpr std::array<KeyState, KEY_STATE_COUNT> keyTableAtLoad() {
    std::array<KeyState, KEY_STATE_COUNT> table{};
    for (KeyState& state : table) state = KEY_STATE_AT_LOAD;
    return table;
}

std::array<KeyState, KEY_STATE_COUNT> keyStates = keyTableAtLoad();

// The host may run the keyboard handler and the script on different threads. Relaxed
// atomics make that defined, and on x64 they are the same plain 32-bit stores and loads.
// No order between the fields is needed: each is read on its own.
static_assert(std::atomic_ref<std::uint32_t>::is_always_lock_free &&
              std::atomic_ref<std::int32_t>::is_always_lock_free);

template <typename Field>
static void storeField(Field& field, Field value) {
    std::atomic_ref<Field>(field).store(value, std::memory_order_relaxed);
}

template <typename Field>
static Field loadField(Field& field) {
    return std::atomic_ref<Field>(field).load(std::memory_order_relaxed);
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
