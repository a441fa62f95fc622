// Buttons that share a key: a press of it is taken by one of them at most, the one that
// comes first in the order of priority of the menu it is pressed in (menu/button_order.h).
#pragma once

#include <cstdint>
#include <vector>

#include "menu/button_order.h"
#include "settings/settings_line.h"
#include "vehicles/catalogue.h"

namespace tool {

// Where a key press lands: with no menu open, where the script loop reads the activate
// key alone, or in one of the menus; the catalogue pages apart from the one without
// into.
enum MenuPlace {
    NO_MENU,
    MAIN_MENU,
    CATALOGUE_PAGE,
    NO_SEAT_PAGE,
    FAVORITES_MENU,
    MENU_PLACE_COUNT
};

// How a player names each place: where a press lands ("with no menu open", "in the main
// menu"), and the menu there ("the main menu"; none with no menu open).
extern const char* const MENU_PLACE_WORDS[MENU_PLACE_COUNT];
extern const char* const MENU_NAMES[MENU_PLACE_COUNT];
// The page without into, as the main menu names it.
constexpr char NO_SEAT_PAGE_NAME[] = "\"" TRAILERS_NAME "\"";

// The buttons a place acts on, first first.
const ButtonOrder& buttonOrderOf(int place);

struct SharedKey {
    std::int32_t code;
    std::vector<int> buttons;      // the KeySlots bound to the key, in slot order
    int actsIn[MENU_PLACE_COUNT];  // which of them a press there acts on, or NO_BUTTON

    bool has(int button) const;
};

// The keys that two buttons or more are bound to, by code. `bound[slot]` leaves out a
// button that no line binds or whose code is never down.
std::vector<SharedKey> findSharedKeys(const KeyBindings& bindings,
                                      const bool (&bound)[KEY_BINDING_COUNT]);

// True when a place reads two buttons of the key or more, so that one of them loses there.
bool anyButtonLoses(const SharedKey& key);
// True when back is a button of the key and a menu that reads back acts on another.
bool backLosesSomewhere(const SharedKey& key);
// True when activate and back share the key: the main menu that back closes opens again.
bool reopensAsItCloses(const SharedKey& key);
// Either: a menu that cannot be closed.
bool leavesAMenuOpen(const SharedKey& key);

}  // namespace tool
