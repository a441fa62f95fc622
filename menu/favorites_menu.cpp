#include "menu/buttons.h"
#include "menu/menu_frame.h"
#include "menu/menus.h"
#include "settings/settings.h"
#include "vehicles/catalogue.h"
#include "vehicles/spawn.h"

const char FAVORITES_MENU_TITLE[] = MENU_TITLE_INDENT "Favorites";

void processFavoritesMenu() {
    // The names are not copied: every pass points at what favoriteModels holds now, so
    // an edit of the settings file shows from the next poll.
    const char* names[FAVORITE_COUNT];
    MenuList list = {FAVORITES_MENU_TITLE, names, FAVORITE_COUNT, 0};
    std::uint32_t delay = MENU_OPENING_DELAY_LONG_MS;
    for (;;) {
        for (int slot = 0; slot < FAVORITE_COUNT; ++slot)
            names[slot] = favoriteModels[slot].c_str();
        const MenuButtons buttons = settleThenPoll(list, delay);
        if (buttons.select) {
            menuBeep();
            // Fresh from favoriteModels: the poll above may have rewritten the name.
            spawnVehicle(favoriteModels[list.active].c_str(), false);
        } else if (buttons.into) {
            menuBeep();
            spawnVehicle(favoriteModels[list.active].c_str(), true);
        } else if (navigateMenu(buttons, list, delay) == MenuNavigation::Back) {
            return;
        }
    }
}
