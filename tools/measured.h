// What the plug-in is seen to do over time, for the players' texts: each figure from a
// short session on the simulated host that replay runs, in process, with the keys the
// sample settings bind, as a player would press them.
#pragma once

#include <cstdint>
#include <string>

#include "menu/menus.h"

namespace tool {

struct MeasuredBehaviour {
    // From the press that opens each main-menu entry to the first press it acts on.
    std::uint32_t settleMs[MAIN_MENU_ENTRY_COUNT] = {};
    // Between two moves of a held down in the main menu.
    std::uint32_t moveIntervalMs = 0;
    // Between two vehicles that a held select creates on the first page.
    std::uint32_t spawnIntervalMs = 0;
};

// Runs the sessions over the settings file `samplePath`. Throws std::runtime_error when
// the file cannot serve or a session does not come to what it waits for.
MeasuredBehaviour measureBehaviour(const std::string& samplePath);

}  // namespace tool
