#include "settings/settings.h"

#include <algorithm>
#include <cstdio>

#include "host/natives.h"
#include "host/settings_file.h"

std::string favoriteModels[FAVORITE_COUNT];

static constexpr std::size_t SETTINGS_READ_CHUNK = 4096;

// Either model check is enough to keep a name in the list; spawning needs both.
static bool isGameModel(const char* name) {
    const std::uint32_t model = hashModelName(name);
    return isModelValid(model) || isVehicleModel(model);
}

static void applyLine(std::string_view text, KeyBindings& bindings) {
    applySettingsLine(readSettingsLine(text), bindings, favoriteModels, isGameModel);
}

// Static rather than on the script fiber's stack, which the host may make small; the
// reader runs on that one fiber only.
static SettingsLineSplitter fileLines;

static void readLines(std::FILE* file, KeyBindings& bindings) {
    restartSettingsLines(fileLines);
    char chunk[SETTINGS_READ_CHUNK];
    std::size_t left = SETTINGS_FILE_LIMIT;
    std::size_t got;
    // A short read is the end of the file or a read error; either way what was read
    // so far is applied and the rest is not.
    while (left > 0 && (got = std::fread(chunk, 1, std::min(sizeof chunk, left), file)) > 0) {
        left -= got;
        std::string_view bytes(chunk, got);
        for (std::string_view line; nextSettingsLine(fileLines, bytes, line);)
            applyLine(line, bindings);
    }
    std::string_view line;
    if (lastSettingsLine(fileLines, line)) applyLine(line, bindings);
}

void readSettings(KeyBindings& bindings) noexcept {
    std::FILE* file = openSettingsFile();
    if (file == nullptr) return;
    // Storing a name is the one step that allocates; should it fail, the read ends
    // there, as at a read error, rather than take the game down.
    try {
        readLines(file, bindings);
    } catch (...) {
    }
    std::fclose(file);
}
