#include "menu/buttons.h"
#include "menu/menu_frame.h"
#include "menu/menus.h"
#include "vehicles/catalogue.h"
#include "vehicles/spawn.h"

static constexpr int BIKES_PAGE = 0;
static constexpr int TRAILERS_PAGE = 9;  // a trailer has no driver's seat: NO_SEAT_PAGE_ORDER
static constexpr int PAGE_CLOSED = -1;

// Runs one page until back (PAGE_CLOSED) or until left or right asks for a neighbour,
// whose index it returns.
static int runCategoryPage(int page) {
    const VehicleCategory& category = vehicleCatalogue[page];
    MenuList list = {category.caption, category.names, category.count, 0};
    std::uint32_t delay = page == BIKES_PAGE ? MENU_OPENING_DELAY_LONG_MS : MENU_INPUT_DELAY_MS;
    const ButtonOrder& order = page == TRAILERS_PAGE ? NO_SEAT_PAGE_ORDER : CATEGORY_PAGE_ORDER;
    for (;;) {
        const int button = buttonToActOn(order, settleThenPoll(list, delay));
        if (button == KEY_SELECT || button == KEY_INTO) {
            menuBeep();
            spawnVehicle(list.entries[list.active], button == KEY_INTO);
        } else if (button == KEY_RIGHT) {
            // Left and right make no sound.
            return (page + 1) % VEHICLE_CATEGORY_COUNT;
        } else if (button == KEY_LEFT) {
            return (page + VEHICLE_CATEGORY_COUNT - 1) % VEHICLE_CATEGORY_COUNT;
        } else if (navigateMenu(button, list, delay) == MenuNavigation::Back) {
            return PAGE_CLOSED;
        }
    }
}

// Left and right replace the page in this one loop rather than calling a page from a
// page, so any number of switches costs no stack, and back from any of them ends here.
void processCategoryMenu(int categoryIndex) {
    if (categoryIndex < 0 || categoryIndex >= VEHICLE_CATEGORY_COUNT) return;
    for (int page = categoryIndex; page != PAGE_CLOSED;) page = runCategoryPage(page);
}
