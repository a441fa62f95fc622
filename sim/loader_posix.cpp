// Loading the plug-in on Linux: it is linked into the same program, so "loading" is
// what the Windows loader does after mapping the DLL, a call of its entry point.
#include "host/keyboard.h"
#include "plugin/entry.h"
#include "settings/settings.h"
#include "sim/host.h"

namespace sim {

// Any non-null value will do: the plug-in only hands its module handle back to us.
static HINSTANCE const SIMULATED_MODULE = reinterpret_cast<HINSTANCE>(0x180000000ull);

bool loadPlugin() { return DllMain(SIMULATED_MODULE, DLL_PROCESS_ATTACH, nullptr) == TRUE; }

void resetPluginGlobals() {
    keyStates.fill(KEY_STATE_AT_LOAD);
    for (std::string& favorite : favoriteModels) favorite.clear();
}

}  // namespace sim
