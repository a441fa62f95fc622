#include "plugin/entry.h"

#include "host/hostlib.h"
#include "host/keyboard.h"
#include "menu/buttons.h"
#include "menu/menus.h"
#include "settings/settings.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        scriptRegister(module, ScriptMain);
        keyboardHandlerRegister(onKeyboardMessage);
    } else if (reason == DLL_PROCESS_DETACH) {
        scriptUnregister(ScriptMain);
        keyboardHandlerUnregister(onKeyboardMessage);
    }
    return TRUE;
}

void ScriptMain() { runScript(); }

// One pass per frame. The bindings live for the whole loop, so a key the file stops
// naming keeps its last binding; a held activate key reopens the menu as it closes.
void runScript() {
    KeyBindings bindings = KEY_BINDINGS_UNSET;
    for (;;) {
        readSettings(bindings);
        if (isKeyDown(static_cast<std::uint32_t>(bindings.keys[KEY_ACTIVATE]))) {
            menuBeep();
            processMainMenu();
        }
        scriptWait(0);
    }
}
