// The built-in catalogue: thirteen constant pages of vehicle model names, in nine
// groups. The four car groups span two neighbouring pages each, under one caption.
#pragma once

#include <cstddef>
#include <iterator>

// Every menu title, the page captions included, starts with these five blanks.
#define MENU_TITLE_INDENT "     "
constexpr std::size_t MENU_TITLE_INDENT_SIZE = sizeof MENU_TITLE_INDENT - 1;

// A title's words, without the indent.
constexpr const char* titleWords(const char* title) { return title + MENU_TITLE_INDENT_SIZE; }

// The catalogue's groups of pages, in the main menu's order. The main menu's entry for
// a group reads its caption's words, unless the group names another.
struct VehicleGroup {
    const char* caption;  // MENU_TITLE_INDENT, then the group's name
    int pageCount;
    const char* entry = nullptr;
};

enum VehicleGroupId {
    GROUP_BIKES,
    GROUP_CARS_A,
    GROUP_CARS_D,
    GROUP_CARS_M,
    GROUP_CARS_S,
    GROUP_TRAILERS,
    GROUP_BOATS,
    GROUP_PLANES,
    GROUP_HELIS,
    VEHICLE_GROUP_COUNT
};

// The page of trailers, which have no driver's seat: the checker names it too.
#define TRAILERS_NAME "Trailers"

inline constexpr VehicleGroup VEHICLE_GROUPS[] = {
    {MENU_TITLE_INDENT "BIKES", 1, "Bikes"},
    {MENU_TITLE_INDENT "Cars, Vans, Trucks A", 2},
    {MENU_TITLE_INDENT "Cars, Vans, Trucks D", 2},
    {MENU_TITLE_INDENT "Cars, Vans, Trucks M", 2},
    {MENU_TITLE_INDENT "Cars, Vans, Trucks S", 2},
    {MENU_TITLE_INDENT TRAILERS_NAME, 1},
    {MENU_TITLE_INDENT "Boats", 1},
    {MENU_TITLE_INDENT "Planes", 1},
    {MENU_TITLE_INDENT "Helis", 1},
};
static_assert(std::size(VEHICLE_GROUPS) == VEHICLE_GROUP_COUNT);

constexpr const char* groupEntry(const VehicleGroup& group) {
    return group.entry != nullptr ? group.entry : titleWords(group.caption);
}

// A group's pages follow the previous group's, so the first page is counted.
constexpr int firstPageOf(int group) {
    int page = 0;
    for (int before = 0; before < group; ++before) page += VEHICLE_GROUPS[before].pageCount;
    return page;
}

// The group a page (0 to CATALOGUE_PAGE_COUNT - 1) belongs to.
constexpr int groupOfPage(int page) {
    int group = 0;
    while (firstPageOf(group + 1) <= page) ++group;
    return group;
}

struct CataloguePage {
    const char* caption;  // its group's
    const char* const* names;
    int count;
};

constexpr int CATALOGUE_PAGE_COUNT = 13;
static_assert(firstPageOf(VEHICLE_GROUP_COUNT) == CATALOGUE_PAGE_COUNT,
              "the groups' pages are the catalogue's pages");

extern const CataloguePage vehicleCatalogue[CATALOGUE_PAGE_COUNT];
