// What the scenarios share: the settings most of them play with, the keys bound there,
// and what the menus show.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace test {

// The settings file most scenarios play with: F4 opens, Enter selects, Backspace goes
// back, the arrows move, F gets in; two good favourites and one the game does not know.
inline constexpr char STANDARD_INI[] =
    "bActivate: 115\n"
    "bSelect: 13\n"
    "bBack: 8\n"
    "bUp: 38\n"
    "bDown: 40\n"
    "bLeft: 37\n"
    "bRight: 39\n"
    "bInto: 70\n"
    "Model_1_FoV=ADDER\n"
    "Model_2_FoV=DODO\n"
    "Model_3_FoV=NOSUCHCAR\n";

// The virtual-key codes STANDARD_INI binds.
constexpr std::uint32_t ACTIVATE_KEY = 115;  // F4
constexpr std::uint32_t SELECT_KEY = 13;     // Enter
constexpr std::uint32_t BACK_KEY = 8;        // Backspace
constexpr std::uint32_t UP_KEY = 38;
constexpr std::uint32_t DOWN_KEY = 40;
constexpr std::uint32_t LEFT_KEY = 37;
constexpr std::uint32_t RIGHT_KEY = 39;
constexpr std::uint32_t INTO_KEY = 70;  // F

// The main menu's entries, from the top, and the places of those the scenarios open.
inline const std::vector<std::string> MAIN_MENU_ENTRIES = {"Bikes",
                                                           "Cars, Vans, Trucks A",
                                                           "Cars, Vans, Trucks D",
                                                           "Cars, Vans, Trucks M",
                                                           "Cars, Vans, Trucks S",
                                                           "Trailers",
                                                           "Boats",
                                                           "Planes",
                                                           "Helis",
                                                           "Favorites"};
constexpr int BIKES_ENTRY = 0;
constexpr int CARS_A_ENTRY = 1;
constexpr int TRAILERS_ENTRY = 5;
constexpr int BOATS_ENTRY = 6;
constexpr int PLANES_ENTRY = 7;
constexpr int HELIS_ENTRY = 8;
constexpr int FAVORITES_ENTRY = 9;

// A menu's title as drawn: five blanks, then its caption.
inline std::string title(std::string_view caption) { return "     " + std::string(caption); }

}  // namespace test
