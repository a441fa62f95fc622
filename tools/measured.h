// What the plug-in is seen to do over time, for the players' texts: each figure from a
// short session on the simulated host that replay runs, in process, with the keys the
// sample settings bind, as a player would press them.
#pragma once

#include <cstdint>
#include <string>

#include "menu/menus.h"

namespace tool {

constexpr std::uint32_t SECOND_MS = 1000;

// The frame rates a game runs at, in frames a second: what recurs is measured at each
// whole millisecond of frame time between them.
constexpr std::uint32_t SLOWEST_FRAME_RATE = 30;
constexpr std::uint32_t FASTEST_FRAME_RATE = 144;

// The shortest and the longest time between two of a thing over those frame times.
struct Interval {
    std::uint32_t shortestMs = 0;
    std::uint32_t longestMs = 0;
};

struct MeasuredBehaviour {
    // From the press that opens each main-menu entry to the first press it acts on, at the
    // simulated host's frames, which replay runs.
    std::uint32_t settleMs[MAIN_MENU_ENTRY_COUNT] = {};
    // Between two moves of a held down in the main menu, at those frames and at every
    // game's.
    std::uint32_t replayMoveMs = 0;
    Interval move;
    // Between two vehicles that a held select creates on the first page.
    Interval spawn;
};

// Runs the sessions over the settings file `samplePath`. Throws std::runtime_error when
// the file cannot serve or a session does not come to what it waits for.
MeasuredBehaviour measureBehaviour(const std::string& samplePath);

}  // namespace tool
