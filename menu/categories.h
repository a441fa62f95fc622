// How the main menu's categories, the catalogue's groups (vehicles/catalogue.h), open
// and act: one row a group, in its order.
#pragma once

#include <cstdint>
#include <iterator>

#include "menu/menus.h"
#include "vehicles/catalogue.h"

struct MenuCategory {
    VehicleGroupId group;
    std::uint32_t openingSettleMs;  // why the bikes wait longer: MENU_OPENING_DELAY_LONG_MS
    bool intoAllowed;               // a trailer has no driver's seat to put the player in
};

inline constexpr MenuCategory MENU_CATEGORIES[] = {
    {GROUP_BIKES, MENU_OPENING_DELAY_LONG_MS, true}, {GROUP_CARS_A, MENU_INPUT_DELAY_MS, true},
    {GROUP_CARS_D, MENU_INPUT_DELAY_MS, true},       {GROUP_CARS_M, MENU_INPUT_DELAY_MS, true},
    {GROUP_CARS_S, MENU_INPUT_DELAY_MS, true},       {GROUP_TRAILERS, MENU_INPUT_DELAY_MS, false},
    {GROUP_BOATS, MENU_INPUT_DELAY_MS, true},        {GROUP_PLANES, MENU_INPUT_DELAY_MS, true},
    {GROUP_HELIS, MENU_INPUT_DELAY_MS, true},
};
static_assert(std::size(MENU_CATEGORIES) == VEHICLE_GROUP_COUNT);

constexpr bool categoriesInGroupOrder() {
    for (int group = 0; group < VEHICLE_GROUP_COUNT; ++group)
        if (MENU_CATEGORIES[group].group != group) return false;
    return true;
}
static_assert(categoriesInGroupOrder(), "a category out of its group's place");

// The category a catalogue page (0 to CATALOGUE_PAGE_COUNT - 1) belongs to.
constexpr const MenuCategory& categoryOfPage(int page) {
    return MENU_CATEGORIES[groupOfPage(page)];
}
