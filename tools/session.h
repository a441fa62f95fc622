// What every rolvanta-sim command needs: the simulated host with the plug-in loaded
// over a given settings file, and the bindings that file gives, read exactly as the
// plug-in reads them.
#pragma once

#include <string>

#include "settings/settings.h"
#include "sim/host.h"

namespace tool {

// Makes `iniPath` the Rolvanta.ini of the plug-in's working directory (a private
// directory with a link to the file, so that edits of the file show at once). Throws
// std::runtime_error when the file cannot be read.
void useSettingsFile(const std::string& iniPath);

// The settings as the plug-in reads them, validated against the simulated world.
struct SettingsSnapshot {
    KeyBindings bindings;
    std::string favorites[FAVORITE_COUNT];
};
SettingsSnapshot readSettingsLikeThePlugin(const sim::HostOptions& options = {});

// Resets the host with `options` and loads the plug-in.
void startPlugin(const sim::HostOptions& options = {});

}  // namespace tool
