#include "tools/session.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "host/hostlib.h"
#include "host/settings_file.h"

namespace tool {

namespace fs = std::filesystem;

void useSettingsFile(const std::string& iniPath) {
    if (!std::ifstream(iniPath)) throw std::runtime_error("cannot read settings file " + iniPath);
    const fs::path target = fs::absolute(iniPath);
    char pattern[] = "/tmp/rolvanta-sim-XXXXXX";
    if (mkdtemp(pattern) == nullptr) throw std::runtime_error("cannot make a working directory in /tmp");
    fs::create_symlink(target, fs::path(pattern) / SETTINGS_FILE_NAME);
    fs::current_path(pattern);
}

static SettingsSnapshot* snapshotTarget;

static void snapshotScript() {
    snapshotTarget->bindings = KEY_BINDINGS_UNSET;
    readSettings(snapshotTarget->bindings);
    for (int i = 0; i < FAVORITE_COUNT; ++i) snapshotTarget->favorites[i] = favoriteModels[i];
    for (;;) scriptWait(0);
}

SettingsSnapshot readSettingsLikeThePlugin(const sim::HostOptions& options) {
    SettingsSnapshot snapshot;
    snapshotTarget = &snapshot;
    sim::host().reset(options);
    sim::host().registerScript(nullptr, snapshotScript);
    sim::host().step();
    sim::host().reset(options);
    for (std::string& favorite : favoriteModels) favorite.clear();
    return snapshot;
}

void startPlugin(const sim::HostOptions& options) {
    sim::host().reset(options);
    sim::loadPlugin();
}

}  // namespace tool
