// The keyboard state table: the last message seen for every virtual-key code below 255,
// written by the host's keyboard handler and read by the script fiber.
#pragma once

#include <array>
#include <cstdint>

#include "host/hostlib.h"

constexpr std::uint32_t KEY_STATE_COUNT = 255;
constexpr std::uint32_t KEY_STATE_WINDOW_MS = 5000;

struct KeyState {
    std::uint32_t tick;
    std::int32_t withAlt;
    std::int32_t wasDownBefore;
    std::int32_t isUpNow;
};

// Every key starts out as if its last message had been a release. With an all-zero
// record a key that was never touched would read as down whenever the tick count is
// below 5000: in the first seconds after boot and again after every 49.7-day wrap.
constexpr KeyState KEY_STATE_AT_LOAD = {0, 0, 0, 1};

// Written by onKeyboardMessage and read by isKeyDown, field by field as relaxed atomics,
// so the two may run on different threads. Plain access is only for code that runs
// while no keyboard message can arrive: the loader's reset and tests.
extern std::array<KeyState, KEY_STATE_COUNT> keyStates;

void onKeyboardMessage(unsigned long key, unsigned short repeats, unsigned char scanCode,
                       int isExtended, int withAlt, int wasDownBefore, int isUpNow);
bool isKeyDown(std::uint32_t key);
