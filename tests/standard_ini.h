// The settings file most scenarios play with, on Linux and under Wine alike: F4 opens,
// Enter selects, Backspace goes back, the arrows move, F gets in; two good favourites
// and one the game does not know.
#pragma once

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
