// A simulated host file that reads the plug-in's key table rather than the host library's
// declarations, for the layer check's test.
#pragma once

#include "host/keyboard.h"
