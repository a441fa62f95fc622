// Drives the plug-in as the game would: a fresh simulated host, a settings file in a
// folder of the test's own, key messages in, natives and drawing out. The scenarios in
// tests/scenarios/ use nothing else, so they run on both builds: on Linux with the
// plug-in linked into the test program, and under Wine with the plug-in file itself
// loaded beside the stand-in host library (tests/plugin_loader.h).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "harness/menu_screen.h"
#include "sim/host.h"
#include "testkit/temp_folder.h"
#include "tests/scenario_data.h"

namespace test {

// One native call as the host received it: the argument slots in order, and the text
// behind each string slot.
struct SlotCall {
    std::string name;
    std::vector<std::uint64_t> slots;
    std::vector<std::string> texts;
    bool operator==(const SlotCall&) const = default;
};
void PrintTo(const SlotCall& call, std::ostream* os);

// Stands in an expected slot for an address the test cannot know, one of the plug-in's
// own strings or variables; the text behind a string slot is compared instead.
constexpr std::uint64_t UNKNOWN_ADDRESS = ~0ull;

// The calls recorded, with the slots that `expected` marks UNKNOWN_ADDRESS masked alike.
std::vector<SlotCall> receivedCalls(const std::vector<sim::NativeCallRecord>& calls,
                                    const std::vector<SlotCall>& expected);
// The first `count` of `calls` (all of them when there are fewer).
std::vector<std::string> prefix(std::vector<std::string> calls, std::size_t count);

using Screen = harness::MenuScreen;
inline Screen screenOf(const sim::Frame& frame) { return harness::readMenu(frame); }

// The script runs on a fiber this small in every scenario, so that a menu that called
// itself for every key press would run out of stack.
constexpr std::size_t SCRIPT_STACK_SIZE = 128 * 1024;

class PluginTest : public ::testing::Test {
protected:
    // A fixture that needs a host other than the default one passes its options here.
    explicit PluginTest(const sim::HostOptions& options = {});
    void SetUp() override;
    void TearDown() override;

    sim::Host& host = sim::host();

    // A fresh host with `options` and the catalogue's models in its world.
    void resetHost(const sim::HostOptions& options);

    void writeIni(const std::string& text);
    // Loads the plug-in as the game's loader does, and unloads it.
    HINSTANCE load();
    void unload();
    // Writes the settings, loads the plug-in and lets its script start.
    void start(const std::string& ini = STANDARD_INI);

    Screen screen() const { return screenOf(host.lastFrame()); }
    // The highlighted entry's text, or "" with no menu open.
    std::string highlighted() const;
    int beeps() const { return static_cast<int>(host.world().sounds.size()); }
    // Holds a key down for `milliseconds`, then lets every menu settle for 600 ms.
    void hold(std::uint32_t key, std::uint32_t milliseconds);
    // Holds a key for 50 ms, well within every settling time.
    void tap(std::uint32_t key) { hold(key, 50); }
    void openMainMenu() { tap(ACTIVATE_KEY); }
    // From the main menu, moves down `entries` times and selects.
    void openMainMenuEntry(int entries);
    // Holds a key until the page under the menu changes (or 2 s pass), then lets the new
    // page settle unless told not to; true when it changed.
    bool switchPage(std::uint32_t key, bool settle = true);

    std::vector<std::string> callNames() const;
    // The calls from the last beep on, as "name" or "scriptWait(ms)".
    std::vector<std::string> callsAfterLastBeep() const;
    // The last call of `name`; a test that asks for a call never made fails there.
    const sim::NativeCallRecord& lastCall(const std::string& name) const;

private:
    sim::HostOptions options_;
    std::unique_ptr<WorkingFolder> folder_;
    bool loaded_ = false;
};

}  // namespace test
