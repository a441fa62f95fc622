#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host/keyboard.h"
#include "tests/fixture.h"
#include "tests/plugin_loader.h"

namespace {

using namespace test;
using ScriptLoop = PluginTest;

// Loading registers the script and the keyboard handler once; a game thread's start and
// end reach the entry point too, and a second registration would abort the host.
// Unloading unregisters both, and neither is called again.
TEST_F(ScriptLoop, LoadingRegistersOnceAndUnloadingUnregisters) {
    EXPECT_FALSE(host.loaded());
    writeIni(STANDARD_INI);
    const HINSTANCE module = load();
    EXPECT_TRUE(host.scriptRegistered());
    EXPECT_TRUE(host.keyboardHandlerRegistered());
    EXPECT_EQ(host.module(), module);
    host.runFrames(3);
    runGameThread(module);
    EXPECT_TRUE(host.scriptRegistered());
    EXPECT_TRUE(host.keyboardHandlerRegistered());
    unload();
    EXPECT_FALSE(host.scriptRegistered());
    EXPECT_FALSE(host.keyboardHandlerRegistered());
    host.press(ACTIVATE_KEY);
    host.runFrames(10);
    EXPECT_EQ(beeps(), 0);
}

TEST_F(ScriptLoop, ActivateKeyOpensTheMainMenuWithOneBeep) {
    start();
    host.runFor(1000);
    EXPECT_FALSE(screen().open());
    EXPECT_EQ(beeps(), 0);
    openMainMenu();
    EXPECT_EQ(screen().title, title("MIRKOVA"));
    EXPECT_EQ(beeps(), 1);
}

TEST_F(ScriptLoop, WithoutASettingsFileNoKeyOpensTheMenu) {
    load();
    // Every code a keyboard message may carry: the host never forwards a mouse button's.
    for (std::uint32_t key = 0; key < KEY_STATE_COUNT; ++key) {
        if (!isMouseButton(key)) host.press(key);
    }
    host.runFor(1000);
    EXPECT_EQ(beeps(), 0);
    EXPECT_TRUE(host.lastFrame().items.empty());
}

// The number bActivate is bound to.
class ActivateBoundPastTheKeyTable : public PluginTest,
                                     public ::testing::WithParamInterface<int> {};

TEST_P(ActivateBoundPastTheKeyTable, NeverOpens) {
    start("bActivate: " + std::to_string(GetParam()) + "\n");
    host.press(255);
    host.press(115);
    host.press(371 & 0xff);
    host.runFor(500);
    EXPECT_EQ(beeps(), 0);
}

INSTANTIATE_TEST_SUITE_P(Bindings, ActivateBoundPastTheKeyTable, ::testing::Values(255, 371, -141),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return (info.param < 0 ? "Minus" : "") +
                                    std::to_string(std::abs(info.param));
                         });

TEST_F(ScriptLoop, HeldActivateReopensTheMenuAsSoonAsItCloses) {
    start();
    host.press(ACTIVATE_KEY);
    host.runFor(300);
    EXPECT_EQ(beeps(), 1);
    tap(BACK_KEY);
    EXPECT_EQ(beeps(), 3);  // back, then the reopening
    EXPECT_TRUE(screen().open());
}

TEST_F(ScriptLoop, ABindingTheFileStopsNamingKeepsItsLastValue) {
    start();
    host.runFor(100);
    writeIni("bBack: 8\n");
    host.runFor(100);
    openMainMenu();
    EXPECT_TRUE(screen().open());
}

}  // namespace
