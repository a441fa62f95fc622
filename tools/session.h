// What every rolvanta-sim command needs: the simulated host with the plug-in loaded
// over a given settings file, and the settings that file gives, read exactly as the
// plug-in reads them.
#pragma once

#include <string>

#include "settings/settings.h"
#include "sim/host.h"

namespace tool {

// A game's folder for a settings file: a private folder rolvanta-sim-PID-* in the
// system's temporary directory (TMPDIR when set and not empty, else /tmp) with a link
// named Rolvanta.ini to the file, so that edits of the file show at once, as they do in
// the game's folder. The simulated game runs in it when a host's options name it
// (sim::HostOptions::gameFolder). The folder goes when the object does, and when SIGINT,
// SIGTERM, SIGHUP or SIGQUIT ends the process meanwhile (unless the signal already has a
// handler, such as SDL's, or is ignored). SIGKILL cannot be caught: making a folder
// first removes those of runs whose process no longer exists. One at a time: a signal
// handler finds the folder only in a global.
class GameFolder {
public:
    // Throws std::runtime_error when the file is not a readable regular file or the
    // folder cannot be made.
    explicit GameFolder(const std::string& iniPath);
    ~GameFolder();
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The settings as the plug-in reads them from Rolvanta.ini in `gameFolder`, validated
// against `world`.
struct SettingsSnapshot {
    KeyBindings bindings = KEY_BINDINGS_UNSET;
    std::string favorites[FAVORITE_COUNT];
};
// Reads them with the plug-in's reader on the simulated host, which it leaves fresh, as
// it leaves the plug-in's globals as a load does.
SettingsSnapshot readSettingsLikeThePlugin(const std::string& gameFolder, const sim::World& world);
// The same in a world of the catalogue's models.
SettingsSnapshot readSettingsLikeThePlugin(const std::string& gameFolder);

// Resets the simulated host with `options`, puts the catalogue's models in its world and
// loads the plug-in into it, with its globals as a fresh load leaves them; returns the
// host.
sim::Host& startPlugin(const sim::HostOptions& options = {});

// The game screen's size in pixels.
struct ScreenSize {
    int width = 1280;
    int height = 720;
};

// The plug-in started as startPlugin starts it, for `play` and `replay`: on a host that
// runs in `gameFolder` with a game screen of `screen`, recording the native calls only
// when `recordCalls` and never the frames, which a long session would fill the memory
// with.
sim::Host& startPluginIn(const std::string& gameFolder, ScreenSize screen, bool recordCalls);

}  // namespace tool
