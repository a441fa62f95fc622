// The host library's eight functions, the tick count and the game's files, as the
// plug-in's Linux build links them: plain C++ functions that hand every call to the simulated host.
#include "host/hostlib.h"
#include "sim/host.h"

void scriptRegister(HINSTANCE module, ScriptEntry script) {
    sim::host().registerScript(module, script);
}
void scriptUnregister(ScriptEntry script) { sim::host().unregisterScript(script); }
void keyboardHandlerRegister(KeyboardHandler handler) { sim::host().registerKeyboard(handler); }
void keyboardHandlerUnregister(KeyboardHandler handler) { sim::host().unregisterKeyboard(handler); }
void scriptWait(unsigned long milliseconds) { sim::host().wait(milliseconds); }
void nativeInit(unsigned long long hash) { sim::host().nativeInit(hash); }
void nativePush64(unsigned long long value) { sim::host().nativePush(value); }
unsigned long long* nativeCall() { return sim::host().nativeCall(); }
DWORD GetTickCount() { return sim::host().tick(); }
const char* simulatedFilePath(const char* name) { return sim::host().filePath(name); }
