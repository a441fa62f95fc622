/*
 * Runs the top-level menu, whose rows are the vehicle groups followed by the favourites. A chosen
 * row opens its menu as a nested call, so leaving that menu returns to this loop with the same row
 * highlighted.
 */
#include "menu/buttons.h"
#include "menu/categories.h"
#include "menu/menu_frame.h"
#include "menu/menus.h"
#include "vehicles/catalogue.h"

// The row after the last group: groups take 0 to 8, favourites 9.
static constexpr int FAVORITES_ENTRY = VEHICLE_GROUP_COUNT;

static constexpr std::array<const char*, MAIN_MENU_ENTRY_COUNT> mainMenuLabels() {
    std::array<const char*, MAIN_MENU_ENTRY_COUNT> labels{};
    for (int group = 0; group < VEHICLE_GROUP_COUNT; ++group)
        labels[group] = groupEntry(VEHICLE_GROUPS[group]);
    labels[FAVORITES_ENTRY] = titleWords(FAVORITES_MENU_TITLE);
    return labels;
}
const std::array<const char*, MAIN_MENU_ENTRY_COUNT> MAIN_MENU_LABELS = mainMenuLabels();

static void openMainMenuEntry(int entry) {
    if (entry == FAVORITES_ENTRY) {
        processFavoritesMenu();
    } else {
        processCategoryMenu(firstPageOf(entry));
    }
}

void processMainMenu() {
    MenuList list = {MAIN_MENU_TITLE, MAIN_MENU_LABELS.data(), MAIN_MENU_ENTRY_COUNT, 0};
    std::uint32_t delay = MENU_INPUT_DELAY_MS;
    for (;;) {
        const int button = buttonToActOn(MAIN_MENU_ORDER, settleThenPoll(list, delay));
        if (button == KEY_SELECT) {
            menuBeep();
            openMainMenuEntry(list.active);
            // settleThenPoll has zeroed the delay. Without a new one, the back press that closed
            // the submenu could still be down and close this menu too.
            delay = MENU_INPUT_DELAY_MS;
        } else if (navigateMenu(button, list, delay) == MenuNavigation::Back) {
            return;
        }
    }
}
