// The built-in catalogue: thirteen constant pages of vehicle model names. The four
// car categories span two neighbouring pages each, under one caption.
#pragma once

// Every menu title, the page captions included, starts with these five blanks.
#define MENU_TITLE_INDENT "     "

struct VehicleCategory {
    const char* caption;  // MENU_TITLE_INDENT, then the label
    const char* const* names;
    int count;
};

constexpr int VEHICLE_CATEGORY_COUNT = 13;

extern const VehicleCategory vehicleCatalogue[VEHICLE_CATEGORY_COUNT];
