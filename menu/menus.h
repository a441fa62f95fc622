// The three menus. Each is open exactly as long as its function runs, drawing itself
// every frame on the script fiber; opening a sub-menu is a call and back is the return.
#pragma once

#include <array>
#include <cstdint>

// Every menu only draws for this long after opening and after each up or down, so a
// held key moves the highlight one entry at a time.
constexpr std::uint32_t MENU_INPUT_DELAY_MS = 150;
// The bikes page and the favourites menu settle longer when they open, so the select
// press that opened them is not taken as a spawn.
constexpr std::uint32_t MENU_OPENING_DELAY_LONG_MS = 500;

// What the main and favourites menus draw as their titles, and the main menu's entries:
// the vehicle categories (menu/categories.h), then "Favorites".
extern const char MAIN_MENU_TITLE[];
extern const char FAVORITES_MENU_TITLE[];
constexpr int MAIN_MENU_ENTRY_COUNT = 10;
extern const std::array<const char*, MAIN_MENU_ENTRY_COUNT> MAIN_MENU_LABELS;

void processMainMenu();
void processCategoryMenu(int categoryIndex);
void processFavoritesMenu();
