// The settings: eight key bindings and fifteen favourite model names, read afresh
// from Rolvanta.ini on every call.
#pragma once

#include <algorithm>
#include <iterator>
#include <string>

#include "settings/settings_line.h"

extern std::string favoriteModels[FAVORITE_COUNT];

// Reads Rolvanta.ini into the caller's bindings and into favoriteModels. Whatever the
// file does not set, or sets to a value that cannot be read, keeps its value. Runs on
// the script fiber only: each favourite read is checked with the game's model natives.
void readSettings(KeyBindings& bindings) noexcept;

// What a read into `bindings` left: those bindings and favoriteModels. For the tools and
// tests, which compare reads; the plug-in itself keeps the two apart.
inline SettingsSnapshot settingsSnapshot(const KeyBindings& bindings) {
    SettingsSnapshot snapshot{bindings, {}};
    std::copy(std::begin(favoriteModels), std::end(favoriteModels), snapshot.favorites);
    return snapshot;
}
