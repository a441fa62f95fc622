// Loading a plug-in on Linux: it is linked into the same program, so "loading" is what the
// Windows loader does after mapping the DLL afresh, a call of its entry point.
#include "sim/host.h"

namespace sim {

// Any non-null value will do: a plug-in only hands its module handle back to the host.
static HINSTANCE const SIMULATED_MODULE = reinterpret_cast<HINSTANCE>(0x180000000ull);

bool loadPlugin(const LinkedPlugin& plugin) {
    plugin.freshGlobals();
    return plugin.entryPoint(SIMULATED_MODULE, DLL_PROCESS_ATTACH, nullptr) == TRUE;
}

}  // namespace sim
