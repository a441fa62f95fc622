// The settings file read line by line as the plug-in reads it from a fresh start,
// keeping for every value the lines that gave it, and the findings of that read: the
// checker's first step, which its findings about buttons, favourites and the file stand on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "checker/ini_check.h"

namespace tool {

// Where a favourite's name came from.
struct FavoriteSource {
    std::vector<int> lines;  // the lines that gave it a name
    std::string word;        // the name the last of them gave, as written
};

struct Reading {
    std::vector<LineReport> lines;
    std::vector<Finding> findings;
    SettingsSnapshot values;  // the plug-in's values
    // Where they came from.
    std::vector<int> bindingLines[KEY_BINDING_COUNT];  // lines whose value was read
    FavoriteSource favoriteSources[FAVORITE_COUNT];
};

Reading readByLines(const SettingsText& text, const ModelLookup& lookup);

// Findings about buttons (KeySlots) and about favourites (indexes into
// FAVORITE_KEY_NAMES), with the lines they are about.
Finding buttonFinding(Severity severity, int line, std::string message, std::vector<int> buttons,
                      std::vector<int> lines);
Finding favoriteFinding(Severity severity, int line, std::string message,
                        std::vector<int> favorites, std::vector<int> lines);
// The line that set a value last, or 0 when none did.
int lastLine(const std::vector<int>& lines);
// A name that has the shape of a model name; anything else can only show as "-".
bool looksLikeModelName(std::string_view name);
std::string lowered(std::string_view text);
// The text in single quotes, printable.
std::string inQuotes(std::string_view text);

}  // namespace tool
