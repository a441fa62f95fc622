/*
 * Calls the category page directly, without opening a menu, and expects a bad index to draw
 * nothing and play no sound.
 */
#include <gtest/gtest.h>

#include "menu/menus.h"
#include "tests/fixture.h"

namespace {

using OutOfRange = test::PluginTest;

TEST_F(OutOfRange, APageIndexOutsideTheCatalogueReturnsAtOnce) {
    for (int page : {-1, 13, 1000}) {
        host.runOnScriptFiber([page] { processCategoryMenu(page); });
        EXPECT_TRUE(host.lastFrame().items.empty()) << page;
        EXPECT_TRUE(host.world().sounds.empty()) << page;
    }
}

}  // namespace
