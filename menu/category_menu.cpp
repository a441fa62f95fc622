#include "menu/buttons.h"
#include "menu/categories.h"
#include "menu/menu_frame.h"
#include "menu/menus.h"
#include "vehicles/catalogue.h"
#include "vehicles/spawn.h"

static constexpr int PAGE_CLOSED = -1;

// Runs one page until back (PAGE_CLOSED) or until left or right asks for a neighbour,
// whose index it returns.
static int runCategoryPage(int page) {
    const CataloguePage& vehicles = vehicleCatalogue[page];
    const MenuCategory& category = categoryOfPage(page);
    MenuList list = {vehicles.caption, vehicles.names, vehicles.count, 0};
    std::uint32_t delay = category.openingSettleMs;
    const ButtonOrder& order = category.intoAllowed ? CATEGORY_PAGE_ORDER : NO_SEAT_PAGE_ORDER;
    for (;;) {
        const int button = buttonToActOn(order, settleThenPoll(list, delay));
        if (button == KEY_SELECT || button == KEY_INTO) {
            menuBeep();
            spawnVehicle(list.entries[list.active], button == KEY_INTO);
        } else if (button == KEY_RIGHT) {
            // Left and right make no sound.
            return (page + 1) % CATALOGUE_PAGE_COUNT;
        } else if (button == KEY_LEFT) {
            return (page + CATALOGUE_PAGE_COUNT - 1) % CATALOGUE_PAGE_COUNT;
        } else if (navigateMenu(button, list, delay) == MenuNavigation::Back) {
            return PAGE_CLOSED;
        }
    }
}

// Left and right replace the page in this one loop rather than calling a page from a
// page, so any number of switches costs no stack, and back from any of them ends here.
void processCategoryMenu(int categoryIndex) {
    if (categoryIndex < 0 || categoryIndex >= CATALOGUE_PAGE_COUNT) return;
    for (int page = categoryIndex; page != PAGE_CLOSED;) page = runCategoryPage(page);
}
