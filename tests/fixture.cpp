#include "tests/fixture.h"

#include <unistd.h>

#include <cstdlib>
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
    host.reset(options());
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
