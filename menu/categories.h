// The main menu's nine vehicle categories, in its order. Each holds one catalogue page
// or, for the four car categories, two neighbouring pages under one caption; a
// category's pages follow the previous category's, so the first page is counted.
#pragma once

#include <cstdint>
#include <iterator>

#include "menu/menus.h"
#include "vehicles/catalogue.h"

struct MenuCategory {
    const char* label;  // the main menu's entry
    int pageCount;
    std::uint32_t openingSettleMs;  // why the bikes wait longer: MENU_OPENING_DELAY_LONG_MS
    bool intoAllowed;               // a trailer has no driver's seat to put the player in
};

inline constexpr MenuCategory MENU_CATEGORIES[] = {
    {"Bikes", 1, MENU_OPENING_DELAY_LONG_MS, true},
    {"Cars, Vans, Trucks A", 2, MENU_INPUT_DELAY_MS, true},
    {"Cars, Vans, Trucks D", 2, MENU_INPUT_DELAY_MS, true},
    {"Cars, Vans, Trucks M", 2, MENU_INPUT_DELAY_MS, true},
    {"Cars, Vans, Trucks S", 2, MENU_INPUT_DELAY_MS, true},
    {"Trailers", 1, MENU_INPUT_DELAY_MS, false},
    {"Boats", 1, MENU_INPUT_DELAY_MS, true},
    {"Planes", 1, MENU_INPUT_DELAY_MS, true},
    {"Helis", 1, MENU_INPUT_DELAY_MS, true},
};
constexpr int MENU_CATEGORY_COUNT = 9;
static_assert(std::size(MENU_CATEGORIES) == MENU_CATEGORY_COUNT);

constexpr int firstPageOf(int category) {
    int page = 0;
    for (int before = 0; before < category; ++before) page += MENU_CATEGORIES[before].pageCount;
    return page;
}
static_assert(firstPageOf(MENU_CATEGORY_COUNT) == VEHICLE_CATEGORY_COUNT,
              "the categories' pages are the catalogue's pages");

// The category a catalogue page (0 to VEHICLE_CATEGORY_COUNT - 1) belongs to.
constexpr const MenuCategory& categoryOfPage(int page) {
    int category = 0;
    while (firstPageOf(category + 1) <= page) ++category;
    return MENU_CATEGORIES[category];
}
