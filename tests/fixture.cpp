#include "tests/fixture.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "host/hostlib.h"
#include "host/settings_file.h"

namespace test {

void PluginTest::SetUp() {
    previousDirectory_ = std::filesystem::current_path().string();
    char pattern[] = "/tmp/rolvanta-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
    std::filesystem::current_path(directory_);
    // The plug-in's globals live as long as the process; each test starts from a load.
    sim::resetPluginGlobals();
    host.reset(options_);
}

void PluginTest::TearDown() {
    host.reset();
    std::filesystem::current_path(previousDirectory_);
    std::filesystem::remove_all(directory_);
}

void PluginTest::writeIni(const std::string& text) {
    std::ofstream(SETTINGS_FILE_NAME, std::ios::binary | std::ios::trunc) << text;
}

void PluginTest::start(const std::string& ini) {
    writeIni(ini);
    sim::loadPlugin();
    host.runFrames(2);
}

void PluginTest::tap(std::uint32_t key) {
    host.press(key);
    host.runFor(50);
    host.release(key);
    host.runFor(600);
}

void PluginTest::openMainMenuEntry(int entries) {
    openMainMenu();
    for (int i = 0; i < entries; ++i) tap(VK_DOWN);
    tap(VK_RETURN);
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
        const std::size_t known = i < expected.size() ? expected[i].slots.size() : 0;
        for (std::size_t slot = 0; slot < std::min(call.slots.size(), known); ++slot) {
            if (expected[i].slots[slot] == UNKNOWN_ADDRESS) call.slots[slot] = UNKNOWN_ADDRESS;
        }
        received.push_back(std::move(call));
    }
    return received;
}

std::uint64_t floatSlot(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

static std::function<void()> fiberBody;

static void testScript() {
    for (;;) {
        if (fiberBody) {
            std::function<void()> body = std::move(fiberBody);
            fiberBody = nullptr;
            body();
        }
        scriptWait(0);
    }
}

void PluginTest::runOnScriptFiber(std::function<void()> body) {
    fiberBody = std::move(body);
    if (!host.scriptRegistered()) host.registerScript(nullptr, testScript);
    host.step();
}

std::vector<std::string> PluginTest::callNames() const {
    std::vector<std::string> names;
    for (const sim::NativeCallRecord& call : host.calls()) names.push_back(call.name);
    return names;
}

}  // namespace test
