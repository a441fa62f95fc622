#include "menu/buttons.h"
#include "menu/menu_frame.h"
#include "menu/menus.h"
#include "settings/settings.h"
#include "vehicles/catalogue.h"
#include "vehicles/spawn.h"

void processFavoritesMenu() {
    // The names are not copied: every pass points at what favoriteModels holds now, so
    // an edit of the settings file shows from the next poll.
    const char* names[FAVORITE_COUNT];
    MenuList list = {FAVORITES_MENU_TITLE, names, FAVORITE_COUNT, 0};
    std::uint32_t delay = MENU_OPENING_DELAY_LONG_MS;
    for (;;) {
        for (int slot = 0; slot < FAVORITE_COUNT; ++slot)
            names[slot] = favoriteModels[slot].c_str();
        const int button = buttonToActOn(FAVORITES_MENU_ORDER, settleThenPoll(list, delay));
        if (button == KEY_SELECT || button == KEY_INTO) {
            menuBeep();
            // Fresh from favoriteModels: the poll above may have rewritten the name.
            spawnVehicle(favoriteModels[list.active].c_str(), button == KEY_INTO);
        } else if (navigateMenu(button, list, delay) == MenuNavigation::Back) {
            return;
        }
    }
}
