// The simulated world as Rolvanta's sessions find it, for its tests, its tools and the
// settings page: the models its catalogue names.
#pragma once

#include "sim/world.h"

namespace harness {

// Every model of the catalogue, as a vehicle the game loads at once.
void addCatalogue(sim::World& world);

}  // namespace harness
