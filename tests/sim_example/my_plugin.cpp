// The plug-in of the README's example for the simulated host: while F4 is down, its script
// asks for the player's character once a frame.
#include "host/hostlib.h"

namespace {

constexpr unsigned long F4 = 0x73;
constexpr unsigned long long GET_PLAYER_CHARACTER = 0xd80958fc74e988a6;
bool f4Down = false;

void onKey(unsigned long key, unsigned short, unsigned char, int, int, int, int isUpNow) {
    if (key == F4) f4Down = isUpNow == 0;
}

void script() {
    for (;;) {
        if (f4Down) {
            nativeInit(GET_PLAYER_CHARACTER);
            nativeCall();
        }
        scriptWait(0);
    }
}

}  // namespace

void freshGlobals() { f4Down = false; }

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        scriptRegister(module, script);
        keyboardHandlerRegister(onKey);
    }
    return 1;
}
