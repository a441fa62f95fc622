// Rolvanta linked into the program, as its Linux tests, its tools and the settings page
// load it into the simulated host.
#pragma once

#include "sim/host.h"

namespace harness {

// Puts the plug-in's globals (key table, favourites) back as a load leaves them.
void freshPluginGlobals();

// The plug-in as sim::loadPlugin takes it.
extern const sim::LinkedPlugin LINKED_PLUGIN;

}  // namespace harness
