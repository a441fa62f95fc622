/*
 * Starts a plug-in on the shared simulated host, or runs just its settings reader there. A start
 * resets the host with the natives, furnishes the world and then loads, so the plug-in finds its
 * models in place. A settings read resets the same host before and after, so it must not be called
 * while a session on that host is still wanted.
 */
#include "harness/session.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "harness/catalogue_models.h"
#include "harness/linked_plugin.h"
#include "harness/rolvanta_natives.h"
#include "host/settings_file.h"
#include "toolkit/named_file.h"

namespace harness {

void requireSettingsFile(const std::string& iniPath) {
    std::string unfit = tool::whyNotAnInput(iniPath, tool::InputUse::ReadAgain);
    // Tried only when the first check finds nothing against the path; errno then gives the reason
    // the open failed.
    if (unfit.empty() && !std::ifstream(iniPath)) unfit = std::strerror(errno);
    if (!unfit.empty())
        throw std::runtime_error("cannot read settings file " + iniPath + ": " + unfit);
}

// A host whose game reads `iniPath` as its settings file.
static sim::HostOptions optionsReading(const std::string& iniPath) {
    sim::HostOptions options;
    options.gameFiles = {{SETTINGS_FILE_NAME, iniPath}};
    options.natives = ROLVANTA.natives;
    return options;
}

SettingsSnapshot readSettingsLikeThePlugin(const std::string& iniPath, const sim::World& world) {
    const sim::HostOptions options = optionsReading(iniPath);
    freshPluginGlobals();
    sim::Host& host = sim::host();
    host.reset(options);
    // Set after the reset, so that the file is validated against the caller's world.
    host.world() = world;
    SettingsSnapshot snapshot;
    // The bindings live only inside the lambda, so the snapshot is taken there and handed out by
    // reference.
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

const HarnessedPlugin ROLVANTA = {LINKED_PLUGIN, ROLVANTA_NATIVES, addCatalogue};

sim::Host& startPlugin(const sim::HostOptions& options, const HarnessedPlugin& plugin) {
    sim::Host& host = sim::host();
    sim::HostOptions withNatives = options;
    // Replaces whatever natives the caller's options held; the other options pass through
    // unchanged.
    withNatives.natives = plugin.natives;
    host.reset(withNatives);
    plugin.furnish(host.world());
    sim::loadPlugin(plugin.linked);
    return host;
}

sim::Host& startPluginIn(const std::string& iniPath, ScreenSize screen, bool recordCalls,
                         std::uint32_t frameMs, const HarnessedPlugin& plugin) {
    sim::HostOptions options = optionsReading(iniPath);
    options.frameMs = frameMs;
    options.recordCalls = recordCalls;
    options.recordFrames = false;
    sim::Host& host = startPlugin(options, plugin);
    // Set after startPlugin has furnished the world, so the requested size has the last word.
    host.world().screenWidth = screen.width;
    host.world().screenHeight = screen.height;
    return host;
}

}  // namespace harness
