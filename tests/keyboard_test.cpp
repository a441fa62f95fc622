/*
 * Feeds key messages straight to the keyboard handler and reads back isKeyDown and the keyStates
 * table. A message stamps its key with the host's tick, and a pressed key counts as down until a
 * release arrives or that stamp is 5000 ms old. No test here calls start; the fixture supplies a
 * fresh host, whose clock moves with step and runFor.
 */
#include <gtest/gtest.h>

#include "host/keyboard.h"
#include "tests/fixture.h"

namespace {

struct KeyCase {
    const char* name;
    std::uint32_t startTick;
    std::uint32_t afterPressMs;  // how long after the press the key is read
    bool released;
    bool down;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

// Frames of one millisecond, so a key can be read at any age, the window's end included.
class KeyTable : public test::PluginTest, public ::testing::WithParamInterface<KeyCase> {
protected:
    // The test framework sets the parameter before it builds the fixture, so the start tick can be
    // chosen here.
    KeyTable() : PluginTest({.startTick = GetParam().startTick, .frameMs = 1}) {}
};

constexpr std::uint32_t KEY = 65;
using KeyTableMessages = test::PluginTest;

TEST_P(KeyTable, KeyIsDownFromPressUntilReleaseOrFiveSecondsOfSilence) {
    host.step();
    onKeyboardMessage(KEY, 1, 30, 0, 0, 0, 0);
    if (GetParam().released) onKeyboardMessage(KEY, 1, 30, 0, 0, 1, 1);
    host.runFor(GetParam().afterPressMs);
    EXPECT_EQ(isKeyDown(KEY), GetParam().down);
}

// The window excludes its end: a key aged 4999 ms is down, one aged 5000 is not. The wrap cases
// start 4096 ms short of the tick's return to 0, so the key is read at a smaller tick than it was
// pressed at, and the age has to come from wrapping unsigned subtraction.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyTable,
    ::testing::Values(KeyCase{"JustPressed", 1000000, 0, false, true},
                      KeyCase{"HeldJustUnderTheWindow", 1000000, 4992, false, true},
                      KeyCase{"HeldOneMillisecondUnderTheWindow", 1000000, 4999, false, true},
                      KeyCase{"SilentForExactlyTheWindow", 1000000, 5000, false, false},
                      KeyCase{"SilentForTheWholeWindow", 1000000, 5008, false, false},
                      KeyCase{"ReleasedAtOnce", 1000000, 0, true, false},
                      KeyCase{"PressedInTheFirstSecondsOfUptime", 16, 16, false, true},
                      KeyCase{"HeldAcrossTheTickWrap", 0xfffff000u, 4992, false, true},
                      KeyCase{"ExpiredAcrossTheTickWrap", 0xfffff000u, 5008, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

constexpr std::uint32_t LAST_CODE_IN_THE_TABLE = 254;

TEST_F(KeyTableMessages, TheLastCodeOfTheTableIsStoredAndReadsDown) {
    host.step();
    onKeyboardMessage(LAST_CODE_IN_THE_TABLE, 1, 0, 0, 1, 0, 0);
    EXPECT_TRUE(isKeyDown(LAST_CODE_IN_THE_TABLE));
    EXPECT_EQ(keyStates[LAST_CODE_IN_THE_TABLE].tick, host.tick());
    EXPECT_EQ(keyStates[LAST_CODE_IN_THE_TABLE].withAlt, 1);
}

TEST_F(KeyTableMessages, RepeatsKeepAHeldKeyDownAndAreStoredWithTheirFlags) {
    host.step();
    onKeyboardMessage(KEY, 1, 30, 0, 1, 0, 0);
    host.runFor(4000);
    onKeyboardMessage(KEY, 1, 30, 0, 0, 1, 0);
    host.runFor(4000);
    // This is 8000 ms after the press but 4000 after the repeat, whose stamp and flags replaced
    // those of the first message.
    EXPECT_TRUE(isKeyDown(KEY));
    EXPECT_EQ(keyStates[KEY].tick, host.tick() - 4000);
    EXPECT_EQ(keyStates[KEY].withAlt, 0);
    EXPECT_EQ(keyStates[KEY].wasDownBefore, 1);
    EXPECT_EQ(keyStates[KEY].isUpNow, 0);
}

class EarlyUptime : public test::PluginTest {
protected:
    EarlyUptime() : PluginTest({.startTick = 16}) {}
};

// With an all-zero table every key would read as down for the first five seconds.
TEST_F(EarlyUptime, KeysNeverSeenAreNotDownEvenBeforeFiveSecondsOfUptime) {
    host.step();
    for (std::uint32_t key = 0; key < KEY_STATE_COUNT; ++key) EXPECT_FALSE(isKeyDown(key)) << key;
}

}  // namespace
