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
    const VehicleCategory& vehicles = vehicleCatalogue[page];
    const MenuCategory& category = categoryOfPage(page);
    MenuList list = {vehicles.caption, vehicles.names, vehicles.count, 0};
    std::uint32_t delay = category.openingSettleMs;
    for (;;) {
        const MenuButtons buttons = settleThenPoll(list, delay);
        if (buttons.select) {
            menuBeep();
            spawnVehicle(list.entries[list.active], false);
        } else if (buttons.into && category.intoAllowed) {
            menuBeep();
            spawnVehicle(list.entries[list.active], true);
        } else {
            // Left and right come last and make no sound.
            const MenuNavigation navigation = navigateMenu(buttons, list, delay);
            if (navigation == MenuNavigation::Back) return PAGE_CLOSED;
            if (navigation == MenuNavigation::None && buttons.right) {
                return (page + 1) % VEHICLE_CATEGORY_COUNT;
            }
            if (navigation == MenuNavigation::None && buttons.left) {
                return (page + VEHICLE_CATEGORY_COUNT - 1) % VEHICLE_CATEGORY_COUNT;
            }
        }
    }
}

// Left and right replace the page in this one loop rather than calling a page from a
// page, so any number of switches costs no stack, and back from any of them ends here.
void processCategoryMenu(int categoryIndex) {
    if (categoryIndex < 0 || categoryIndex >= VEHICLE_CATEGORY_COUNT) return;
    for (int page = categoryIndex; page != PAGE_CLOSED;) page = runCategoryPage(page);
}
