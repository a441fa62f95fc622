// The settings checker: what a settings file gives the plug-in, line by line, and what
// in it does not work. The plug-in itself never says. Each line is read with the
// plug-in's own reading of a line, within the same limits on lines and on the file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "checker/shared_keys.h"
#include "settings/settings.h"
#include "toolkit/file_kind.h"
#include "toolkit/named_file.h"
#include "toolkit/text.h"

namespace tool {

enum class Severity { Note, Warning, Error };

struct Finding {
    Severity severity;
    int line;  // 0: about the file as a whole
    std::string message;
    // What it is about: the buttons (KeySlots), the favourites (indexes into
    // FAVORITE_KEY_NAMES) and every line, `line` among them, each in ascending order.
    std::vector<int> buttons = {};
    std::vector<int> favorites = {};
    std::vector<int> lines = {};
};

struct LineReport {
    int number;
    std::string text;                  // as the plug-in reads it, without its line end
    std::vector<std::string> effects;  // empty: the plug-in ignores the line
    bool cut = false;                  // the line goes on past what the plug-in reads
};

struct ButtonReport {
    std::int32_t code;  // as the plug-in holds it after the read
    int line;           // the line that set it, 0 when none did
};

struct FavoriteReport {
    std::string shown;  // as the favourites menu shows it
    int line;           // the last line that gave it a name, 0 when none did
};

struct CheckReport {
    std::string file;  // the full path of the file checked, when it was read from one
    FileKind kind = FileKind::Text;
    std::vector<LineReport> lines;
    ButtonReport buttons[KEY_BINDING_COUNT];
    FavoriteReport favorites[FAVORITE_COUNT];
    std::vector<SharedKey> sharedKeys;  // and which of their buttons acts where
    std::vector<Finding> findings;

    // 0: all eight buttons bound and nothing wrong; 1: warnings or errors.
    int exitCode() const;
};

// What the game makes of a model name: the two checks a favourite's name meets.
enum class ModelChecks { Both, ValidOnly, VehicleOnly, Neither };
using ModelLookup = std::function<ModelChecks(const std::string& name)>;

// The built-in catalogue's names, in any letter case, pass both checks; the checker
// knows no other models.
ModelChecks catalogueModel(const std::string& name);
// How many model names the catalogue's pages hold.
int catalogueModelCount();

// What the game's folder holds beside Rolvanta.ini: the plug-in file and the script host
// library. The checker warns of a settings file whose folder lacks either.
constexpr int GAME_FOLDER_FILE_COUNT = 2;
extern const char* const GAME_FOLDER_FILES[GAME_FOLDER_FILE_COUNT];

// How much of a file the checker reads: what the plug-in reads, and as much again as a line
// holds, to show how a line that the plug-in's read ends in goes on.
constexpr std::size_t CHECKED_BYTES = SETTINGS_FILE_LIMIT + SETTINGS_LINE_LIMIT;

// A settings file's bytes, as many as one read of the plug-in takes, and where the file is.
struct SettingsText {
    std::string bytes;
    bool cut = false;  // the file goes on past SETTINGS_FILE_LIMIT
    // When cut: how the line that the read ends in goes on, up to its line end (at most
    // SETTINGS_LINE_LIMIT bytes).
    std::string cutLineRest;
    // The file's place, and whether its folder holds each of GAME_FOLDER_FILES as the
    // game's folder does. An empty full path: not from a file.
    FilePlace place;
    bool besideGameFiles[GAME_FOLDER_FILE_COUNT] = {true, true};
};

// Reads `path` once. Throws std::runtime_error, naming the file, when it cannot.
SettingsText readSettingsText(const std::string& path);

// The report on `text`, read from the file named `file` (text.place tells where it is),
// as it stands after the plug-in's first read.
CheckReport checkSettings(const std::string& file, const SettingsText& text,
                          const ModelLookup& lookup = catalogueModel);

// Words the checker's findings and both its reports share.
// A name as the game gets it: a C string, which ends at a NUL byte.
std::string asTheGameSees(std::string_view name);
// "note", "warning", "error".
const char* severityName(Severity severity);

}  // namespace tool
