// Sessions no player plans, played through the keys: the longest name a line can hold,
// a screen of no size, and a session across the tick count's wrap.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "settings/settings_line.h"
#include "tests/fixture.h"

namespace {

using namespace test;
using EdgeSessions = PluginTest;

// The longest name a line can hold goes all the way through the menu to the game and
// back.
TEST_F(EdgeSessions, AFavoriteAsLongAsALineCanHoldIsShownAndCreated) {
    const std::string key = "Model_1_FoV=";
    const std::string name(SETTINGS_LINE_LIMIT - key.size(), 'Q');
    host.world().addModel(name, sim::ModelKind::Vehicle);
    start(std::string(STANDARD_INI) + key + name + "\n");
    openMainMenuEntry(FAVORITES_ENTRY);
    ASSERT_EQ(screen().title, title("Favorites"));
    EXPECT_EQ(screen().entries[0], name);
    tap(SELECT_KEY);
    ASSERT_EQ(host.world().vehicles.size(), 1u);
    EXPECT_EQ(host.world().vehicles[0].model, name);
    EXPECT_TRUE(host.world().vehicles[0].released);
}

// A zero screen size makes every position infinite or not a number; the menu still
// draws every line and answers every key, and looks right again once the size is back.
TEST_F(EdgeSessions, AZeroScreenSizeBreaksNothing) {
    host.world().screenWidth = 0;
    host.world().screenHeight = 0;
    start();
    openMainMenu();
    tap(DOWN_KEY);
    tap(DOWN_KEY);
    const std::vector<sim::DrawnText> texts = host.lastFrame().texts();
    ASSERT_EQ(texts.size(), 11u);
    EXPECT_EQ(texts.back().text, "Cars, Vans, Trucks D");  // the highlighted line comes last
    EXPECT_FALSE(std::isfinite(texts.back().y));
    host.world().screenWidth = 1920;
    host.world().screenHeight = 1080;
    host.runFor(50);
    EXPECT_EQ(screen().active, 2);
    for (const sim::DrawnText& text : host.lastFrame().texts()) EXPECT_TRUE(std::isfinite(text.x));
}

// One session of menus, keys and spawns, reduced to what a player notices: when each
// beep came (in ms from the first frame), the vehicles made and the last screen.
struct SessionTrace {
    std::vector<std::uint32_t> beepTimes;
    std::vector<std::string> vehicles;
    std::string title;
    int active;
    bool operator==(const SessionTrace&) const = default;
};

void PrintTo(const SessionTrace& trace, std::ostream* os) {
    *os << "beeps at";
    for (std::uint32_t time : trace.beepTimes) *os << " " << time;
    *os << "; " << trace.vehicles.size() << " vehicles; " << trace.title << " at " << trace.active;
}

constexpr std::uint32_t FAR_FROM_THE_WRAP = 1000000;

sim::HostOptions optionsStartingAt(std::uint32_t startTick) {
    return {.startTick = startTick, .recordCalls = false};
}

class TickWrap : public PluginTest, public ::testing::WithParamInterface<std::uint32_t> {
protected:
    TickWrap() : PluginTest(optionsStartingAt(GetParam())) {}

    // About 6.2 s: the main menu opens at 50 ms and settles, down is held from 1.3 s to
    // 2.3 s, a page opens at 3.6 s and select is held on it from 4.2 s to 4.9 s.
    SessionTrace runSession(std::uint32_t startTick) {
        start();
        tap(ACTIVATE_KEY);
        tap(DOWN_KEY);
        hold(DOWN_KEY, 1000);
        tap(UP_KEY);
        tap(SELECT_KEY);
        hold(SELECT_KEY, 700);
        tap(BACK_KEY);
        SessionTrace trace;
        for (const sim::Sound& sound : host.world().sounds)
            trace.beepTimes.push_back(sound.tick - startTick);
        for (const sim::Vehicle& vehicle : host.world().vehicles)
            trace.vehicles.push_back(vehicle.model);
        trace.title = screen().title;
        trace.active = screen().active;
        return trace;
    }
};

// The same session far from the wrap and with the wrap at each of its stages.
TEST_P(TickWrap, ASessionAcrossTheWrapIsTheSameAsAnyOther) {
    const SessionTrace acrossTheWrap = runSession(GetParam());
    unload();
    resetHost(optionsStartingAt(FAR_FROM_THE_WRAP));
    const SessionTrace farFromIt = runSession(FAR_FROM_THE_WRAP);
    EXPECT_EQ(acrossTheWrap, farFromIt);
    EXPECT_EQ(farFromIt.title, title("MIRKOVA"));
    EXPECT_GE(farFromIt.vehicles.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(StartTicks, TickWrap,
                         ::testing::Values(0u - 100u,    // the main menu settles across it
                                           0u - 1870u,   // down is held, mid-settle
                                           0u - 3650u,   // the page settles across it
                                           0u - 4470u),  // select is held, mid-spawn
                         [](const auto& info) {
                             return "WrapAt" + std::to_string(0u - info.param) + "ms";
                         });

}  // namespace
