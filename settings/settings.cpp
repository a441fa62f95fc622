#include "settings/settings.h"

#include <cstdio>

#include "host/natives.h"
#include "host/settings_file.h"

std::string favoriteModels[FAVORITE_COUNT];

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
static char fileBytes[SETTINGS_FILE_LIMIT];

static void applyLines(std::string_view bytes, KeyBindings& bindings) {
    for (std::string_view line; nextLineOfRead(bytes, line);) applyLine(line, bindings);
}

void readSettings(KeyBindings& bindings) noexcept {
    std::FILE* file = openSettingsFile();
    if (file == nullptr) return;
    // One read straight into fileBytes, so the stream needs no buffer of its own. A
    // short read is the end of the file or a read error; either way what was read so
    // far is applied and the rest is not.
    std::setvbuf(file, nullptr, _IONBF, 0);
    const std::size_t size = std::fread(fileBytes, 1, sizeof fileBytes, file);
    std::fclose(file);
    // Storing a name is the one step that allocates; should it fail, the read ends
    // there, as at a read error, rather than take the game down.
    try {
        applyLines({fileBytes, size}, bindings);
    } catch (...) {
    }
}
