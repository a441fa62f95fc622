#include "tools/session.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "host/hostlib.h"
#include "host/settings_file.h"

namespace tool {

namespace fs = std::filesystem;

SettingsLink::SettingsLink(const std::string& iniPath) {
    std::error_code error;
    if (fs::is_directory(iniPath, error) || !std::ifstream(iniPath)) {
        throw std::runtime_error("cannot read settings file " + iniPath);
    }
    const fs::path target = fs::absolute(iniPath);
    char pattern[] = "/tmp/rolvanta-sim-XXXXXX";
    if (mkdtemp(pattern) == nullptr) throw std::runtime_error("cannot make a working directory in /tmp");
    directory_ = pattern;
    fs::create_symlink(target, fs::path(directory_) / SETTINGS_FILE_NAME);
    previousDirectory_ = fs::current_path().string();
    fs::current_path(directory_);
}

SettingsLink::~SettingsLink() {
    std::error_code ignored;
    fs::current_path(previousDirectory_, ignored);
    fs::remove_all(directory_, ignored);
}

static SettingsSnapshot* snapshotTarget;

static void snapshotScript() {
    snapshotTarget->bindings = KEY_BINDINGS_UNSET;
    readSettings(snapshotTarget->bindings);
    for (int i = 0; i < FAVORITE_COUNT; ++i) snapshotTarget->favorites[i] = favoriteModels[i];
    for (;;) scriptWait(0);
}

SettingsSnapshot readSettingsLikeThePlugin(const sim::HostOptions& options, const WorldSetup& setup) {
    SettingsSnapshot snapshot;
    snapshotTarget = &snapshot;
    sim::resetPluginGlobals();
    sim::host().reset(options);
    if (setup) setup(sim::host().world());
    sim::host().registerScript(nullptr, snapshotScript);
    sim::host().step();
    sim::host().reset(options);
    sim::resetPluginGlobals();
    return snapshot;
}

void startPlugin(const sim::HostOptions& options) {
    sim::resetPluginGlobals();
    sim::host().reset(options);
    sim::loadPlugin();
}

}  // namespace tool
