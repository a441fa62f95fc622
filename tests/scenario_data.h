// What the scenarios on Linux and under Wine share.
#pragma once

#include <string>
#include <vector>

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

// The main menu's entries, from the top.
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

// The calls of one spawn with the player seated, for a model already loaded; a
// scriptWait is written with its milliseconds.
inline const std::vector<std::string> SEATED_SPAWN_CALLS = {
    "hashModelName",       "isModelValid",       "isVehicleModel",     "requestModelLoad",
    "isModelLoaded",       "getPlayerCharacter", "getPointAtOffset",   "clearSpawnArea",
    "scriptWait(50)",      "createVehicleAt",    "postCreateVehicle",  "getPlayerCharacter",
    "getCharacterHeading", "setVehicleHeading",  "getPlayerCharacter", "seatCharacterInVehicle",
    "scriptWait(100)",     "releaseModel",       "releaseVehicle"};
