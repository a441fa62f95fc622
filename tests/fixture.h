// Drives the plug-in as the game would: a fresh simulated host, a settings file in a
// working directory of the test's own, key messages in, natives and drawing out.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "sim/host.h"
#include "sim/menu_screen.h"
#include "tests/scenario_data.h"

namespace test {

// Virtual-key codes of the bindings in STANDARD_INI.
constexpr std::uint32_t VK_BACK = 8;
constexpr std::uint32_t VK_RETURN = 13;
constexpr std::uint32_t VK_LEFT = 37;
constexpr std::uint32_t VK_UP = 38;
constexpr std::uint32_t VK_RIGHT = 39;
constexpr std::uint32_t VK_DOWN = 40;
constexpr std::uint32_t VK_F = 70;
constexpr std::uint32_t VK_F4 = 115;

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
// A float's slot: its bits in the low half.
std::uint64_t floatSlot(float value);

using Screen = sim::MenuScreen;
inline Screen screenOf(const sim::Frame& frame) { return sim::readMenu(frame); }

class PluginTest : public ::testing::Test {
protected:
    // A fixture that needs a host other than the default one passes its options here.
    explicit PluginTest(const sim::HostOptions& options = {}) : options_(options) {}
    void SetUp() override;
    void TearDown() override;

    sim::Host& host = sim::host();

    void writeIni(const std::string& text);
    // Writes the settings, loads the plug-in and lets its script start.
    void start(const std::string& ini = STANDARD_INI);
    Screen screen() const { return screenOf(host.lastFrame()); }
    // Presses a key for 50 ms, then lets every menu settle for 600 ms.
    void tap(std::uint32_t key);
    void openMainMenu() { tap(VK_F4); }
    // From the main menu, moves down `entries` times and selects.
    void openMainMenuEntry(int entries);
    int beeps() const { return static_cast<int>(host.world().sounds.size()); }
    std::vector<std::string> callNames() const;
    // Runs `body` on the script fiber, where natives may be called, within one frame.
    void runOnScriptFiber(std::function<void()> body);

private:
    sim::HostOptions options_;
    std::string previousDirectory_;
    std::string directory_;
};

}  // namespace test
