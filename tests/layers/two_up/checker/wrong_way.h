// A checker file that reaches past menu/button_order.h by a path that climbs above its own
// folder's parent, as it may through an include folder deeper in the tree, for the layer
// check's test.
#pragma once

#include "../../menu/menus.h"
