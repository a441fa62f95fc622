#include "harness/session.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "harness/catalogue_models.h"
#include "harness/linked_plugin.h"
#include "host/settings_file.h"
#include "toolkit/named_file.h"

namespace tool {

void requireSettingsFile(const std::string& iniPath) {
    std::string unfit = whyNotAnInput(iniPath, InputUse::ReadAgain);
    if (unfit.empty() && !std::ifstream(iniPath)) unfit = std::strerror(errno);
    if (!unfit.empty())
        throw std::runtime_error("cannot read settings file " + iniPath + ": " + unfit);
}

// A host whose game reads `iniPath` as its settings file.
static sim::HostOptions optionsReading(const std::string& iniPath) {
    sim::HostOptions options;
    options.gameFiles = {{SETTINGS_FILE_NAME, iniPath}};
    return options;
}

SettingsSnapshot readSettingsLikeThePlugin(const std::string& iniPath, const sim::World& world) {
    const sim::HostOptions options = optionsReading(iniPath);
    freshPluginGlobals();
    sim::Host& host = sim::host();
    host.reset(options);
    host.world() = world;
    SettingsSnapshot snapshot;
    host.runOnScriptFiber([&snapshot] {
        KeyBindings bindings = KEY_BINDINGS_UNSET;
        readSettings(bindings);
        snapshot = settingsSnapshot(bindings);
    });
    host.reset();
    freshPluginGlobals();
    return snapshot;
}

SettingsSnapshot readSettingsLikeThePlugin(const std::string& iniPath) {
    sim::World world;
    addCatalogue(world);
    return readSettingsLikeThePlugin(iniPath, world);
}

sim::Host& startPlugin(const sim::HostOptions& options) {
    sim::Host& host = sim::host();
    host.reset(options);
    addCatalogue(host.world());
    sim::loadPlugin(LINKED_PLUGIN);
    return host;
}

sim::Host& startPluginIn(const std::string& iniPath, ScreenSize screen, bool recordCalls,
                         std::uint32_t frameMs) {
    sim::HostOptions options = optionsReading(iniPath);
    options.frameMs = frameMs;
    options.recordCalls = recordCalls;
    options.recordFrames = false;
    sim::Host& host = startPlugin(options);
    host.world().screenWidth = screen.width;
    host.world().screenHeight = screen.height;
    return host;
}

}  // namespace tool
