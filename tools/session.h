// What every rolvanta-sim command needs: the simulated host with the plug-in loaded
// over a given settings file, and the settings that file gives, read exactly as the
// plug-in reads them.
#pragma once

#include <functional>
#include <string>

#include "settings/settings.h"
#include "sim/host.h"

namespace tool {

// Makes a settings file the Rolvanta.ini of the plug-in's working directory: a private
// folder rolvanta-sim-* in the system's temporary directory (TMPDIR, else /tmp) with a
// link to the file, so that edits of the file show at once, as they do in the game's
// folder. The process works in that folder while the object lives. The folder goes
// when the object does, and when SIGINT, SIGTERM or SIGHUP ends the process meanwhile
// (unless the signal already has a handler, such as SDL's, or is ignored). One at a
// time.
class SettingsLink {
public:
    // Throws std::runtime_error when the file is not a readable regular file or the
    // folder cannot be made.
    explicit SettingsLink(const std::string& iniPath);
    ~SettingsLink();
    SettingsLink(const SettingsLink&) = delete;
    SettingsLink& operator=(const SettingsLink&) = delete;

private:
    std::string previousDirectory_;
};

// Adds models to the simulated world before the plug-in runs; the default world knows
// the built-in catalogue only.
using WorldSetup = std::function<void(sim::World&)>;

// The settings as the plug-in reads them from the working directory's Rolvanta.ini,
// validated against the simulated world.
struct SettingsSnapshot {
    KeyBindings bindings;
    std::string favorites[FAVORITE_COUNT];
};
SettingsSnapshot readSettingsLikeThePlugin(const sim::HostOptions& options = {},
                                           const WorldSetup& setup = {});

// Resets the host with `options` and loads the plug-in, with its globals as a fresh
// load leaves them.
void startPlugin(const sim::HostOptions& options = {});

}  // namespace tool
