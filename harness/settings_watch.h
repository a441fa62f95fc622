// The settings as the plug-in holds them, for the panel of `play` and `replay`. The
// script loop keeps one record of bindings for the whole session, so the activate key
// keeps its last key when its line goes away or cannot be read; the menus read a fresh
// record at every poll, so the other keys are unbound at once. The file is read each
// frame within the plug-in's limits, and worked out again only when its bytes change.
#pragma once

#include <optional>
#include <string>

#include "settings/settings.h"

namespace harness {

struct HeldBinding {
    std::int32_t code = KEY_UNBOUND;
    int line = 0;       // the line that set it; 0 when none does now
    bool kept = false;  // the activate key's binding from an earlier read
};

class SettingsWatch {
public:
    explicit SettingsWatch(std::string iniPath) : path_(std::move(iniPath)) {}

    // Reads the file again, as the plug-in does every frame.
    void update();

    const std::string& path() const { return path_; }
    const HeldBinding& binding(int slot) const { return bindings_[slot]; }
    // Why the file cannot be read, or empty when it can.
    const std::string& problem() const { return problem_; }

private:
    void forgetLines();

    std::string path_;
    std::optional<std::string> bytes_;  // as last read; none when it could not be
    HeldBinding bindings_[KEY_BINDING_COUNT];
    std::string problem_;
};

}  // namespace harness
