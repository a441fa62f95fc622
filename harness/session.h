// Rolvanta started on the simulated host, for the tests, the tools and the settings page:
// loaded over a given settings file, and the settings that file gives, read exactly as
// the plug-in reads them.
#pragma once

#include <string>

#include "settings/settings.h"
#include "sim/host.h"

namespace harness {

// Throws std::runtime_error, naming the file, when `iniPath` cannot serve as the settings
// file: it is not a readable regular file or device, which the plug-in reads again and
// again.
void requireSettingsFile(const std::string& iniPath);

// The settings as the plug-in reads them from `iniPath`, the simulated game's Rolvanta.ini,
// validated against `world`: read with the plug-in's reader on the simulated host, which
// it leaves fresh, as it leaves the plug-in's globals as a load does.
SettingsSnapshot readSettingsLikeThePlugin(const std::string& iniPath, const sim::World& world);
// The same in a world of the catalogue's models.
SettingsSnapshot readSettingsLikeThePlugin(const std::string& iniPath);

// A plug-in as the harness starts it on the simulated host: linked in, its natives with
// the world's answers, and what it expects to find in the world.
struct HarnessedPlugin {
    sim::LinkedPlugin linked;
    sim::NativeSet natives;
    void (*furnish)(sim::World& world);
};
// Rolvanta, in a world of the catalogue's models.
extern const HarnessedPlugin ROLVANTA;

// Resets the simulated host with `options` and `plugin`'s natives, furnishes its world
// and loads the plug-in into it, with its globals as a fresh load leaves them; returns the
// host.
sim::Host& startPlugin(const sim::HostOptions& options = {},
                       const HarnessedPlugin& plugin = ROLVANTA);

// The game screen's size in pixels.
struct ScreenSize {
    int width = 1280;
    int height = 720;
};

// The plug-in started as startPlugin starts it, for `play` and `replay`: on a host whose
// game reads `iniPath` as its Rolvanta.ini, with a game screen of `screen`, recording the native
// calls only when `recordCalls` and never the frames, which a long session would fill the memory
// with; its frames `frameMs` apart, as a game's frame rate sets them.
sim::Host& startPluginIn(const std::string& iniPath, ScreenSize screen, bool recordCalls,
                         std::uint32_t frameMs = sim::FRAME_MS,
                         const HarnessedPlugin& plugin = ROLVANTA);

}  // namespace harness
