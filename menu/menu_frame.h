// What the three menus share: the way a list is drawn each frame, the settling wait
// before buttons are read, the button poll, and back, up and down.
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

// One pass of a menu's loop: settles for `delay`, which then drops to 0 so that an idle
// menu reads the buttons every frame, and reads them.
MenuButtons settleThenPoll(const MenuList& list, std::uint32_t& delay);

enum class MenuNavigation { None, Back, Moved };

// What every menu does after its own buttons: back (the caller closes), else up or
// down, which move the highlight with wrap and settle for MENU_INPUT_DELAY_MS. Each
// beeps; None when none of the three is down.
MenuNavigation navigateMenu(const MenuButtons& buttons, MenuList& list, std::uint32_t& delay);
