// The demo tour: the plug-in driven through one spawn from a key press, told in text.
#pragma once

#include <ostream>

namespace tool {

// Opens the menu, moves to "Planes", selects, moves to "DODO", presses into, then back
// twice, with the keys the current Rolvanta.ini binds. Writes what a player would see at
// each step. Returns false when a step cannot be done with those bindings.
bool runTour(std::ostream& out);

}  // namespace tool
