// A plug-in of a few dozen lines, to show the simulated host running one that is not
// Rolvanta: it draws one line of text every frame and beeps when B goes down.
#include <cstdint>
#include <initializer_list>

#include "host/hostlib.h"

namespace {

constexpr unsigned long BEEP_KEY = 'B';
// The game functions it calls, by hash.
constexpr unsigned long long BEGIN_TEXT = 0x25fbb336df1804cb;
constexpr unsigned long long ADD_TEXT = 0x6c188be134e074aa;
constexpr unsigned long long DRAW_TEXT = 0xcd015e5bb0d96a57;
constexpr unsigned long long PLAY_SOUND = 0x67c540aa08e4a6f5;

bool beepAsked = false;

void callNative(unsigned long long hash, std::initializer_list<std::uint64_t> slots) {
    nativeInit(hash);
    for (const std::uint64_t slot : slots) nativePush64(slot);
    nativeCall();
}

std::uint64_t text(const char* s) { return nativeSlot(static_cast<const void*>(s)); }

void script() {
    for (;;) {
        // A text is drawn from the text entry "STRING" with one string added to it.
        callNative(BEGIN_TEXT, {text("STRING")});
        callNative(ADD_TEXT, {text("Press B to beep")});
        callNative(DRAW_TEXT, {nativeSlot(0.1f), nativeSlot(0.1f)});
        if (beepAsked) {
            callNative(PLAY_SOUND, {nativeSlot(-1), text("BEEP"), text("EXAMPLE_SOUNDS"), 0});
            beepAsked = false;
        }
        scriptWait(0);
    }
}

void onKey(unsigned long key, unsigned short, unsigned char, int, int, int wasDownBefore,
           int isUpNow) {
    if (key == BEEP_KEY && !wasDownBefore && !isUpNow) beepAsked = true;
}

}  // namespace

void freshBeeperGlobals() { beepAsked = false; }

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        scriptRegister(module, script);
        keyboardHandlerRegister(onKey);
    } else if (reason == DLL_PROCESS_DETACH) {
        keyboardHandlerUnregister(onKey);
        scriptUnregister(script);
    }
    return TRUE;
}
