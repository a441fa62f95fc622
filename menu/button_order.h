// Each menu's order of priority: at a poll a menu acts on the first of its buttons that
// is down, and on no other. The menus go through these tables, and the settings checker
// reads them to tell a player which of the buttons that share a key acts in which menu.
// Constant data in a header only, so that the checker takes it without linking the menus.
#pragma once

#include "settings/settings_line.h"

struct ButtonOrder {
    KeySlot buttons[KEY_BINDING_COUNT];
    int count;

    constexpr const KeySlot* begin() const { return buttons; }
    constexpr const KeySlot* end() const { return buttons + count; }
};

// No button of an order is down.
constexpr int NO_BUTTON = -1;

// The main menu: select opens the highlighted group; back, up, down.
constexpr ButtonOrder MAIN_MENU_ORDER = {{KEY_SELECT, KEY_BACK, KEY_UP, KEY_DOWN}, 4};

// A catalogue page: select and into create the highlighted vehicle; back, up, down; then
// right and left open the neighbouring page.
constexpr ButtonOrder CATEGORY_PAGE_ORDER = {
    {KEY_SELECT, KEY_INTO, KEY_BACK, KEY_UP, KEY_DOWN, KEY_RIGHT, KEY_LEFT}, 7};

// The favourites menu: select and into create the highlighted favourite; back, up, down.
constexpr ButtonOrder FAVORITES_MENU_ORDER = {{KEY_SELECT, KEY_INTO, KEY_BACK, KEY_UP, KEY_DOWN},
                                              5};

// `order` without `button`, the others in the same order.
constexpr ButtonOrder withoutButton(const ButtonOrder& order, KeySlot button) {
    ButtonOrder out = {{}, 0};
    for (const KeySlot slot : order) {
        if (slot != button) out.buttons[out.count++] = slot;
    }
    return out;
}

// A page whose vehicles have no driver's seat ("Trailers") leaves into out.
constexpr ButtonOrder NO_SEAT_PAGE_ORDER = withoutButton(CATEGORY_PAGE_ORDER, KEY_INTO);
