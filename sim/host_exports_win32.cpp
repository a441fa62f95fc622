// The stand-in host library's side of the eight functions, and its clock. They have
// plain C names here; sim/host_exports_win32.def exports each under the decorated name
// the plug-in imports, as the real host library does.
#include "host/platform.h"
#include "sim/host.h"

extern "C" {

void simScriptRegister(HINSTANCE module, ScriptEntry script) {
    sim::host().registerScript(module, script);
}
void simScriptUnregister(ScriptEntry script) { sim::host().unregisterScript(script); }
void simKeyboardHandlerRegister(KeyboardHandler handler) { sim::host().registerKeyboard(handler); }
void simKeyboardHandlerUnregister(KeyboardHandler handler) {
    sim::host().unregisterKeyboard(handler);
}
void simScriptWait(unsigned long milliseconds) { sim::host().wait(milliseconds); }
void simNativeInit(unsigned long long hash) { sim::host().nativeInit(hash); }
void simNativePush64(unsigned long long value) { sim::host().nativePush(value); }
unsigned long long* simNativeCall() { return sim::host().nativeCall(); }

// What the plug-in's GetTickCount import is pointed at once it is loaded.
DWORD WINAPI simulatedTickCount() { return sim::host().tick(); }
}
