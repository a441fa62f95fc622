#include <gtest/gtest.h>

#include "host/keyboard.h"
#include "menu/buttons.h"
#include "tests/fixture.h"

namespace {

using namespace test;
using ButtonState = PluginTest;

TEST_F(ButtonState, OutputsFollowTheFileAndNullOutputsAreSkipped) {
    writeIni("bSelect: 13\nbInto: 13\nbBack: 8\nbUp: -38\nbDown: 296\n");
    host.registerKeyboard(onKeyboardMessage);
    host.step();
    host.press(13);
    host.press(38);
    host.press(296 & 0xff);
    bool select = false, into = false, up = true, down = true, left = true;
    host.runOnScriptFiber(
        [&] { getButtonState(nullptr, &select, nullptr, &up, &down, &left, nullptr, &into); });
    EXPECT_TRUE(select);  // two buttons on one key read down together
    EXPECT_TRUE(into);
    EXPECT_FALSE(up);  // negative and out-of-table codes are never down
    EXPECT_FALSE(down);
    EXPECT_FALSE(left);  // no line binds it

    writeIni("bSelect: 14\n");
    host.runOnScriptFiber([&] {
        getButtonState(nullptr, &select, nullptr, nullptr, nullptr, nullptr, nullptr, &into);
    });
    EXPECT_FALSE(select);  // rebound at once
    EXPECT_FALSE(into);    // a fresh record each call: the old binding is gone
}

}  // namespace
