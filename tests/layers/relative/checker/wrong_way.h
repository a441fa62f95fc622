// A checker file that reaches past menu/button_order.h by a path from its own folder,
// for the layer check's test.
#pragma once

#include "../menu/menus.h"
