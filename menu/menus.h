// The three menus. Each is open exactly as long as its function runs, drawing itself
// every frame on the script fiber; opening a sub-menu is a call and back is the return.
#pragma once

#include <array>
#include <cstdint>

#include "menu/button_order.h"
#include "settings/settings_line.h"
#include "vehicles/catalogue.h"

// Every menu only draws for this long after opening and after each up or down, so a
// held key moves the highlight one entry per 150 ms rather than one per frame.
constexpr std::uint32_t MENU_INPUT_DELAY_MS = 150;
// Page 0 (the bikes) and the favourites menu settle this long when they open. A select
// tap that opened either is over by then and creates nothing; a select still held at
// the end creates the first entry, as on any page. The wait goes with page 0 however it
// is reached, by left or right too.
constexpr std::uint32_t MENU_OPENING_DELAY_LONG_MS = 500;

// What the main and favourites menus draw as their titles, and the main menu's entries:
// the vehicle categories (menu/categories.h), then the favourites menu's title's words.
inline constexpr char MAIN_MENU_TITLE[] = MENU_TITLE_INDENT "MIRKOVA";
inline constexpr char FAVORITES_MENU_TITLE[] = MENU_TITLE_INDENT FAVORITES_NAME;
constexpr int MAIN_MENU_ENTRY_COUNT = VEHICLE_GROUP_COUNT + 1;
extern const std::array<const char*, MAIN_MENU_ENTRY_COUNT> MAIN_MENU_LABELS;

void processMainMenu();
void processCategoryMenu(int categoryIndex);
void processFavoritesMenu();
