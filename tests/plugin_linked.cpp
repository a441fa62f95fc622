// The plug-in on Linux: linked into the test program, so loading is what the Windows
// loader does once the file is mapped, a call of its entry point, and a fresh load puts
// back the globals a mapped file would start with.
#include <stdexcept>
#include <string>

#include "harness/linked_plugin.h"
#include "plugin/entry.h"
#include "sim/host.h"
#include "tests/plugin_loader.h"

namespace test {

// The entry point's answer counts as Windows counts it for a load: a refusal fails the
// load. The other answers Windows ignores; a plug-in that gives anything but TRUE is
// taken as broken here all the same.
static void callEntryPoint(HINSTANCE module, DWORD reason, const char* what) {
    if (DllMain(module, reason, nullptr) != TRUE)
        throw std::runtime_error(std::string("the entry point refused ") + what);
}

void freshPluginGlobals() { harness::freshPluginGlobals(); }

HINSTANCE loadPlugin() {
    if (!sim::loadPlugin(harness::LINKED_PLUGIN))
        throw std::runtime_error("the entry point refused the load");
    return sim::host().module();
}

void unloadPlugin(HINSTANCE module) { callEntryPoint(module, DLL_PROCESS_DETACH, "the unload"); }

void runGameThread(HINSTANCE module) {
    callEntryPoint(module, DLL_THREAD_ATTACH, "a thread's start");
    callEntryPoint(module, DLL_THREAD_DETACH, "a thread's end");
}

}  // namespace test
