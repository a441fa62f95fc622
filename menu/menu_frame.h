// What the three menus share: the way a list is drawn each frame, the settling wait
// before buttons are read, the button poll, and back, up and down.
#pragma once

#include <cstdint>

#include "menu/button_order.h"

// The highlighted entry's line, 0.8 px wider than the other lines, so that it juts out a
// little on the right (not a slip for 250): the widest any menu draws, in screen pixels.
constexpr float MENU_ACTIVE_LINE_WIDTH = 250.8f;

struct MenuList {
    const char* title;
    const char* const* entries;
    int count;
    int active;
};

// Which buttons are down at one poll, by KeySlot.
struct MenuButtons {
    bool down[KEY_BINDING_COUNT];
};

// Draws the list for `delayMs` without reading any button: at least one frame, and
// every frame the title, each entry but the highlighted one, then the highlighted one.
void settleMenu(const MenuList& list, std::uint32_t delayMs);

MenuButtons pollMenuButtons();

// One pass of a menu's loop: settles for `delay`, which then drops to 0 so that an idle
// menu reads the buttons every frame, and reads them.
MenuButtons settleThenPoll(const MenuList& list, std::uint32_t& delay);

// The button a menu acts on: the first of its `order` that is down; NO_BUTTON when none.
int buttonToActOn(const ButtonOrder& order, const MenuButtons& buttons);

enum class MenuNavigation { None, Back, Moved };

// What every menu does with back, up and down, the button it acts on: back (the caller
// closes), or up or down, which move the highlight with wrap and settle for
// MENU_INPUT_DELAY_MS. Each beeps; None for any other button.
MenuNavigation navigateMenu(int button, MenuList& list, std::uint32_t& delay);
