/*
 * Runs the life cycle of a plug-in test and the helpers that drive and read it. SetUp makes the
 * working folder, then the host, then fresh plug-in globals, and TearDown goes the other way. A
 * test writes its settings, loads the plug-in, then sends keys while simulated time runs, because
 * the script only moves on when the host is run. Results are read back from the last frame, the
 * world and the recorded calls.
 */
#include "tests/fixture.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "harness/catalogue_models.h"
#include "harness/rolvanta_natives.h"
#include "host/settings_file.h"
#include "tests/plugin_loader.h"

namespace test {

// The script's stack size is set here whatever the caller passed; the other options are kept for
// SetUp.
PluginTest::PluginTest(const sim::HostOptions& options) : options_(options) {
    options_.scriptStackSize = SCRIPT_STACK_SIZE;
}

// The plug-in reads its settings from the game's working folder, so each test works in
// its own; TearDown leaves it and removes it, whether the test passed or not.
void PluginTest::SetUp() {
    folder_ = std::make_unique<WorkingFolder>("rolvanta-test-");
    resetHost(options_);
    freshPluginGlobals();
}

void PluginTest::TearDown() {
    // Unloading needs the host's module, so it comes before the reset. The flag keeps a test that
    // unloaded the plug-in itself from unloading it twice.
    if (loaded_) unload();
    host.reset();
    folder_.reset();
}

void PluginTest::resetHost(const sim::HostOptions& options) {
    sim::HostOptions withNatives = options;
    withNatives.natives = harness::ROLVANTA_NATIVES;
    host.reset(withNatives);
    harness::addCatalogue(host.world());
}

void PluginTest::writeIni(const std::string& text) {
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // a load can read it. Binary mode keeps line ends as given on Windows too.
    std::ofstream(SETTINGS_FILE_NAME, std::ios::binary | std::ios::trunc) << text;
}

HINSTANCE PluginTest::load() {
    const HINSTANCE module = loadPlugin();
    // Set only once the load has returned: after one that throws, TearDown has nothing to unload.
    loaded_ = true;
    return module;
}

void PluginTest::unload() {
    unloadPlugin(host.module());
    loaded_ = false;
}

void PluginTest::start(const std::string& ini) {
    writeIni(ini);
    load();
    host.runFrames(2);
}

std::string PluginTest::highlighted() const {
    const Screen now = screen();
    return now.active >= 0 ? now.entries[now.active] : "";
}

void PluginTest::hold(std::uint32_t key, std::uint32_t milliseconds) {
    host.press(key);
    host.runFor(milliseconds);
    host.release(key);
    host.runFor(600);
}

// Opens the main menu itself and counts from its first entry, so 0 selects "Bikes" and 7 moves
// down seven times to "Planes".
void PluginTest::openMainMenuEntry(int entries) {
    openMainMenu();
    for (int i = 0; i < entries; ++i) tap(DOWN_KEY);
    tap(SELECT_KEY);
}

// A page is known by its first entry alone, so two neighbours that begin alike would count as no
// change. A frame without entries doesn't count either. The key is released as soon as the change
// shows.
bool PluginTest::switchPage(std::uint32_t key, bool settle) {
    const Screen before = screen();
    const std::string first = before.entries.empty() ? "" : before.entries[0];
    host.press(key);
    const bool switched = host.runUntil(
        [&] {
            const Screen now = screen();
            return !now.entries.empty() && now.entries[0] != first;
        },
        2000);
    host.release(key);
    if (settle) host.runFor(600);
    return switched;
}

std::vector<std::string> PluginTest::callNames() const {
    std::vector<std::string> names;
    for (const sim::NativeCallRecord& call : host.calls()) names.push_back(call.name);
    return names;
}

std::vector<std::string> PluginTest::callsAfterLastBeep() const {
    std::size_t from = 0;
    for (std::size_t i = 0; i < host.calls().size(); ++i) {
        // Each later beep moves the start on; with no beep at all it stays 0 and every call is
        // returned.
        if (host.calls()[i].name == "playFrontendSound") from = i + 1;
    }
    std::vector<std::string> out;
    for (std::size_t i = from; i < host.calls().size(); ++i) {
        const sim::NativeCallRecord& call = host.calls()[i];
        out.push_back(call.hash == 0 ? "scriptWait(" + std::to_string(call.arguments[0]) + ")"
                                     : call.name);
    }
    return out;
}

const sim::NativeCallRecord& PluginTest::lastCall(const std::string& name) const {
    for (auto it = host.calls().rbegin(); it != host.calls().rend(); ++it) {
        if (it->name == name) return *it;
    }
    throw std::runtime_error("no call of " + name);
}

void PrintTo(const SlotCall& call, std::ostream* os) {
    *os << call.name << std::hex;
    for (std::uint64_t slot : call.slots) *os << " 0x" << slot;
    for (const std::string& text : call.texts) *os << " \"" << text << '"';
}

std::vector<SlotCall> receivedCalls(const std::vector<sim::NativeCallRecord>& calls,
                                    const std::vector<SlotCall>& expected) {
    std::vector<SlotCall> received;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SlotCall call{calls[i].name, calls[i].arguments, calls[i].texts};
        // A call beyond the expected ones has nothing to mask but is still returned, so a surplus
        // call makes the comparison fail.
        const std::size_t known = i < expected.size() ? expected[i].slots.size() : 0;
        for (std::size_t slot = 0; slot < std::min(call.slots.size(), known); ++slot) {
            if (expected[i].slots[slot] == UNKNOWN_ADDRESS) call.slots[slot] = UNKNOWN_ADDRESS;
        }
        received.push_back(std::move(call));
    }
    return received;
}

std::vector<std::string> prefix(std::vector<std::string> calls, std::size_t count) {
    // The minimum keeps resize from padding a short list with empty strings.
    calls.resize(std::min(count, calls.size()));
    return calls;
}

}  // namespace test
