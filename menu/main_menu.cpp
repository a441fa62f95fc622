#include "menu/buttons.h"
#include "menu/menu_frame.h"
#include "menu/menus.h"
#include "vehicles/catalogue.h"

const char MAIN_MENU_TITLE[] = MENU_TITLE_INDENT "MIRKOVA";
static constexpr int OPENS_FAVORITES = -1;

// Each car category spans two catalogue pages; its entry opens the lower one.
const char* const MAIN_MENU_LABELS[MAIN_MENU_ENTRY_COUNT] = {
    "Bikes",                 // page 0
    "Cars, Vans, Trucks A",  // pages 1 and 2
    "Cars, Vans, Trucks D",  // pages 3 and 4
    "Cars, Vans, Trucks M",  // pages 5 and 6
    "Cars, Vans, Trucks S",  // pages 7 and 8
    "Trailers",              // page 9
    "Boats",                 // page 10
    "Planes",                // page 11
    "Helis",                 // page 12
    "Favorites",             // the fifteen favourites from the settings file
};
static constexpr int MAIN_MENU_OPENS[MAIN_MENU_ENTRY_COUNT] = {0, 1,  3,  5,  7,
                                                               9, 10, 11, 12, OPENS_FAVORITES};

static void openMainMenuEntry(int entry) {
    if (MAIN_MENU_OPENS[entry] == OPENS_FAVORITES) {
        processFavoritesMenu();
    } else {
        processCategoryMenu(MAIN_MENU_OPENS[entry]);
    }
}

void processMainMenu() {
    MenuList list = {MAIN_MENU_TITLE, MAIN_MENU_LABELS, MAIN_MENU_ENTRY_COUNT, 0};
    std::uint32_t delay = MENU_INPUT_DELAY_MS;
    for (;;) {
        const int button = buttonToActOn(MAIN_MENU_ORDER, settleThenPoll(list, delay));
        if (button == KEY_SELECT) {
            menuBeep();
            openMainMenuEntry(list.active);
            delay = MENU_INPUT_DELAY_MS;
        } else if (navigateMenu(button, list, delay) == MenuNavigation::Back) {
            return;
        }
    }
}
