/*
 * Drives the plug-in through a simulated host, checking what attach and detach register and which
 * key bindings open the main menu. After loading, tests press keys, advance time with runFor, then
 * read the screen and beep count. The count also reveals a menu that opened and closed again.
 */
#include <gtest/gtest.h>

#include "host/keyboard.h"
#include "plugin/entry.h"
#include "tests/fixture.h"

namespace {

using namespace test;
using ScriptLoop = PluginTest;

TEST_F(ScriptLoop, ProcessAttachRegistersOnceAndDetachUnregisters) {
    HINSTANCE module = reinterpret_cast<HINSTANCE>(0x7ff00000ull);
    EXPECT_EQ(DllMain(module, DLL_PROCESS_ATTACH, nullptr), TRUE);
    EXPECT_TRUE(host.scriptRegistered());
    EXPECT_TRUE(host.keyboardHandlerRegistered());
    EXPECT_EQ(host.module(), module);
    // A second registration would abort the simulated host.
    EXPECT_EQ(DllMain(module, DLL_THREAD_ATTACH, nullptr), TRUE);
    EXPECT_EQ(DllMain(module, DLL_THREAD_DETACH, nullptr), TRUE);
    EXPECT_TRUE(host.scriptRegistered());
    EXPECT_EQ(DllMain(module, DLL_PROCESS_DETACH, nullptr), TRUE);
    EXPECT_FALSE(host.scriptRegistered());
    EXPECT_FALSE(host.keyboardHandlerRegistered());
}

TEST_F(ScriptLoop, ActivateKeyOpensTheMainMenuWithOneBeep) {
    start();
    host.runFor(1000);
    EXPECT_FALSE(screen().open());
    EXPECT_EQ(beeps(), 0);
    openMainMenu();
    EXPECT_EQ(screen().title, "     MIRKOVA");
    EXPECT_EQ(beeps(), 1);
}

TEST_F(ScriptLoop, WithoutASettingsFileNoKeyOpensTheMenu) {
    sim::loadPlugin();
    // No key is released, so every code in the table is down together while the script runs.
    for (std::uint32_t key = 0; key < KEY_STATE_COUNT; ++key) host.press(key);
    host.runFor(1000);
    EXPECT_EQ(beeps(), 0);
    EXPECT_TRUE(host.lastFrame().items.empty());
}

TEST_F(ScriptLoop, ActivateBoundPastTheKeyTableNeverOpens) {
    // Cut to a byte, 371 (371 - 256) and -141 (-141 + 256) both become 115, so pressing 115 would
    // expose a narrowed binding.
    for (const char* binding : {"bActivate: 255\n", "bActivate: 371\n", "bActivate: -141\n"}) {
        host.reset();
        start(binding);
        host.press(255);
        host.press(115);
        host.press(371 & 0xff);
        host.runFor(500);
        EXPECT_EQ(beeps(), 0) << binding;
    }
}

TEST_F(ScriptLoop, HeldActivateReopensTheMenuAsSoonAsItCloses) {
    start();
    // F4 stays down to the end, so it is still held when back closes the menu.
    host.press(VK_F4);
    host.runFor(300);
    EXPECT_EQ(beeps(), 1);
    tap(VK_BACK);
    EXPECT_EQ(beeps(), 3);  // back, then the reopening
    EXPECT_TRUE(screen().open());
}

TEST_F(ScriptLoop, ABindingTheFileStopsNamingKeepsItsLastValue) {
    start();
    host.runFor(100);
    // Only bBack remains; opening the menu now depends on the activate key read earlier.
    writeIni("bBack: 8\n");
    host.runFor(100);
    openMainMenu();
    EXPECT_TRUE(screen().open());
}

}  // namespace
