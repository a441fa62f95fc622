// What the three menus share: the way a list is drawn each frame, the settling wait
// before buttons are read, the button poll, and the highlight's wrap.
#pragma once

#include <cstdint>

struct MenuList {
    const char* title;
    const char* const* entries;
    int count;
    int active;
};

struct MenuButtons {
    bool activate, select, back, up, down, left, right, into;
};

// Draws the list for `delayMs` without reading any button: at least one frame, and
// every frame the title, each entry but the highlighted one, then the highlighted one.
void settleMenu(const MenuList& list, std::uint32_t delayMs);

MenuButtons pollMenuButtons();

int previousMenuEntry(int active, int count);
int nextMenuEntry(int active, int count);
