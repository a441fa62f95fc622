// `rolvanta-sim check`: what a settings file gives the plug-in, line by line, and what
// in it does not work. The plug-in itself never says.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "settings/settings.h"
#include "tools/session.h"

namespace tool {

enum class Severity { Note, Warning, Error };

struct Finding {
    Severity severity;
    int line;  // 0: about the file as a whole
    std::string message;
};

struct LineReport {
    int number;
    std::string text;                  // as in the file, without its line end
    std::vector<std::string> effects;  // empty: the plug-in ignores the line
};

struct ButtonReport {
    std::int32_t code;  // as the plug-in holds it after the read
    int line;           // the line that set it, 0 when none did
};

struct FavoriteReport {
    std::string shown;  // as the favourites menu shows it
    int line;           // the last line that named it, 0 when none did
};

struct CheckReport {
    std::string file;
    std::vector<LineReport> lines;
    ButtonReport buttons[KEY_BINDING_COUNT];
    FavoriteReport favorites[FAVORITE_COUNT];
    std::vector<Finding> findings;

    // 0: all eight buttons bound and nothing wrong; 1: warnings or errors.
    int exitCode() const;
};

// Reads `path` as the plug-in does, on the simulated host, and line by line with the
// plug-in's rules. Throws std::runtime_error when the file cannot be read.
CheckReport checkSettings(const std::string& path, const WorldSetup& setup = {});

// The settings that the file's text gives, worked out line by line with the plug-in's
// rules (the report's line notes come from the same reading), and the line that set
// each value, 0 when none did. The panel of `play` shows its bindings.
struct RulesRead {
    KeyBindings bindings = KEY_BINDINGS_UNSET;
    int bindingLines[KEY_BINDING_COUNT] = {};
    std::string favorites[FAVORITE_COUNT];
};
RulesRead readByRules(const std::string& text, const WorldSetup& setup = {});

void printReport(const CheckReport& report, std::ostream& out);
void printReportJson(const CheckReport& report, std::ostream& out);

}  // namespace tool
