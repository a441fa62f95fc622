// A host file that includes from the menu layer above it, for the layer check's test.
#pragma once

#include "menu/menus.h"
