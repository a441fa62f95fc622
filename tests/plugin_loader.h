// How the tests put the plug-in into the simulated game, one way per build:
// tests/plugin_linked.cpp on Linux, where the plug-in is linked into the test program,
// and tests/wine/plugin_file.cpp under Wine, where the plug-in file is loaded with
// LoadLibrary beside the stand-in host library.
#pragma once

#include "host/platform.h"

namespace test {

// Puts the plug-in's globals back as a fresh load leaves them, before each test, for
// tests that call the plug-in's functions without loading it.
void freshPluginGlobals();
// Loads the plug-in with fresh globals; its entry point registers with sim::host().
HINSTANCE loadPlugin();
// Unloads it; its entry point unregisters from sim::host().
void unloadPlugin(HINSTANCE module);
// A thread of the game starts and ends while the plug-in is loaded.
void runGameThread(HINSTANCE module);

}  // namespace test
