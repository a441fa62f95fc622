/*
 * Tracks which key each button holds as the settings file changes. Each update compares the bytes
 * read with the last ones and, when they differ, runs the checker, clears what the old text set
 * and fills in the buttons that have a line.
 */
#include "harness/settings_watch.h"

#include <stdexcept>

#include "checker/ini_check.h"

namespace harness {

void SettingsWatch::update() {
    tool::SettingsText text;
    try {
        text = tool::readSettingsText(path_);
    } catch (const std::runtime_error& error) {
        problem_ = error.what();
        // With no bytes remembered, the next successful read is worked out again even if the text
        // is the same as before.
        bytes_.reset();
        forgetLines();
        return;
    }
    problem_.clear();
    if (bytes_ == text.bytes) return;
    const tool::CheckReport report = tool::checkSettings(path_, text);
    forgetLines();
    for (int slot = 0; slot < KEY_BINDING_COUNT; ++slot) {
        const tool::ButtonReport& button = report.buttons[slot];
        if (button.line != 0) bindings_[slot] = {button.code, button.line, false};
    }
    bytes_ = std::move(text.bytes);
}

// What a read that sets nothing leaves: the menus' fresh records unbound, the script
// loop's activate key as it was.
void SettingsWatch::forgetLines() {
    for (int slot = 0; slot < KEY_BINDING_COUNT; ++slot) {
        HeldBinding& binding = bindings_[slot];
        if (slot == KEY_ACTIVATE) {
            // The code is left alone, and kept stays true over further reads until a line sets the
            // key again.
            binding.kept = binding.kept || binding.line != 0;
            binding.line = 0;
        } else {
            binding = {};
        }
    }
}

}  // namespace harness
