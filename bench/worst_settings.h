// The costliest files one settings read can meet: a line repeated up to the read's file
// limit. The bench times them; the differential check reads them with both readers.
#pragma once

#include <string>
#include <vector>

#include "settings/settings_line.h"

struct WorstSettingsFile {
    std::string name;
    std::string line;
};

inline std::string repeated(const std::string& text, std::size_t length) {
    std::string out;
    while (out.size() + text.size() <= length) out += text;
    return out;
}

template <int COUNT>
std::string joined(const char* const (&names)[COUNT]) {
    std::string out;
    for (const char* name : names) out += name;
    return out;
}

inline std::vector<WorstSettingsFile> worstSettingsFiles() {
    return {
        // Every line names a favourite of each chain: four names checked with the game.
        {"fourFavoritesPerLine", "Model_1_FoVModel_6_FoVModel_11_FoVModel_15_FoV\n"},
        // The shortest line that names a favourite.
        {"oneFavoritePerLine", "Model_1_FoV\n"},
        // The shortest line of the key tested last.
        {"keyLines", "bInto\n"},
        // The shortest lines that are searched for key names, each holding one.
        {"shortestKeyLines", "bUp\n"},
        // Lines as long as a line is read, with no key name.
        {"longestLines", std::string(SETTINGS_LINE_LIMIT, 'x') + "\n"},
        // Lines of the first letter of every key name, and of the start of a favourite's.
        {"bLines", std::string(SETTINGS_LINE_LIMIT, 'b') + "\n"},
        {"bULines", repeated("bU", SETTINGS_LINE_LIMIT) + "\n"},
        {"modelLines", repeated("Model_1", SETTINGS_LINE_LIMIT) + "\n"},
        // Lines of the bytes a name starts with as far as the test that passes over a
        // long line's blocks looks, so that every byte is looked at: a key name's first
        // three, a favourite key's first eight.
        {"bAcLines", repeated("bAc", SETTINGS_LINE_LIMIT) + "\n"},
        {"modelUnderscoreLines", repeated("Model_1_", SETTINGS_LINE_LIMIT) + "\n"},
        // Lines of one favourite key again and again, each one compared.
        {"longFavoriteLines", repeated("Model_1_FoV", SETTINGS_LINE_LIMIT) + "\n"},
        // Lines of a name's first bytes as far as that test looks and further, but never
        // the whole name, so that no block is passed over as one of a name found already:
        // two key names' starts, and two favourite keys' starts in turn.
        {"bActiLines", repeated("bActi", SETTINGS_LINE_LIMIT) + "\n"},
        {"bSeleLines", repeated("bSele", SETTINGS_LINE_LIMIT) + "\n"},
        {"favoriteStartLines", repeated("Model_1_FoModel_6_Fo", SETTINGS_LINE_LIMIT) + "\n"},
        // The most places that pass that test, one in four bytes, and each compared with
        // the name its bytes point to.
        {"bAcdLines", repeated("bAcd", SETTINGS_LINE_LIMIT) + "\n"},
        // Names in turn, so that no block holds only the name found last: two key names,
        // every key name, every favourite key.
        {"bUpbDownLines", repeated("bUpbDown", SETTINGS_LINE_LIMIT) + "\n"},
        {"everyKeyLines", repeated(joined(KEY_BINDING_NAMES), SETTINGS_LINE_LIMIT) + "\n"},
        {"everyFavoriteLines", repeated(joined(FAVORITE_KEY_NAMES), SETTINGS_LINE_LIMIT) + "\n"},
    };
}

inline std::string fileOfLines(const std::string& line) {
    std::string file;
    while (file.size() < SETTINGS_FILE_LIMIT) file += line;
    return file;
}
