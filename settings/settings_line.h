// One line of Rolvanta.ini read by the plug-in's rules, and the file's bytes made
// into lines within the read's limits. Plain text work, shared by the plug-in's reader
// and the settings checker.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "host/keyboard.h"

constexpr int FAVORITE_COUNT = 15;
// The menu that lists the favourites: the menus and the checker name it.
#define FAVORITES_NAME "Favorites"

// Slots of a KeyBindings record, in the order the file's key names are tested; the last
// is their count, which sizes every table by slot.
enum KeySlot {
    KEY_ACTIVATE,
    KEY_SELECT,
    KEY_BACK,
    KEY_UP,
    KEY_DOWN,
    KEY_LEFT,
    KEY_RIGHT,
    KEY_INTO,
    KEY_BINDING_COUNT
};

// Windows virtual-key codes, signed as the file may hold any 32-bit number.
struct KeyBindings {
    std::int32_t keys[KEY_BINDING_COUNT];
    bool operator==(const KeyBindings&) const = default;
};

// A binding no settings line has set: the first code past the key table, so never down.
constexpr std::int32_t KEY_UNBOUND = KEY_STATE_COUNT;
constexpr KeyBindings unsetBindings() {
    KeyBindings bindings{};
    for (std::int32_t& key : bindings.keys) key = KEY_UNBOUND;
    return bindings;
}
constexpr KeyBindings KEY_BINDINGS_UNSET = unsetBindings();

// The settings as read: each button's key and each favourite's name, as the plug-in holds
// them after a read. What the tools, the editor and the tests compare.
struct SettingsSnapshot {
    KeyBindings bindings = KEY_BINDINGS_UNSET;
    std::string favorites[FAVORITE_COUNT];
    bool operator==(const SettingsSnapshot&) const = default;
};

// What a favourite holds after its name failed both model checks.
constexpr const char FAVORITE_REJECTED[] = "-";

extern const char* const KEY_BINDING_NAMES[KEY_BINDING_COUNT];
extern const char* const FAVORITE_KEY_NAMES[FAVORITE_COUNT];
// Every key name starts with BINDING_NAME_START and every favourite key with
// FAVORITE_NAME_START.
constexpr char BINDING_NAME_START = 'b';
constexpr std::string_view FAVORITE_NAME_START = "Model_";

// How much of the file one read takes, so that a file which is not settings at all (a
// binary, a device that never ends) costs the game neither memory nor time. A file a
// person writes is far below both.
constexpr std::size_t SETTINGS_LINE_LIMIT =
    16 << 10;  // a line's first bytes are read, the rest skipped
constexpr std::size_t SETTINGS_FILE_LIMIT = 64 << 10;  // the read ends after this many bytes

// The favourite keys are tested in four chains, each against the whole line.
constexpr int FAVORITE_CHAIN_COUNT = 4;
struct FavoriteChain {
    int first;  // index into FAVORITE_KEY_NAMES
    int last;
};
extern const FavoriteChain FAVORITE_CHAINS[FAVORITE_CHAIN_COUNT];

// The blanks that a number's and a word's reading skip, and that end a word: space,
// tab, line feed, vertical tab, form feed and carriage return.
bool isSettingsBlank(char c);

// How the value of a key line reads.
enum class ValueRead {
    Number,      // a decimal number, stored into the slot
    NoNumber,    // no digit where the number should start: the slot keeps its value
    OutOfRange,  // digits beyond 32 bits: the slot keeps its value
};

// The numbers a key line's value reads as: those a signed 32-bit number holds.
constexpr std::int32_t SETTINGS_NUMBER_MIN = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t SETTINGS_NUMBER_MAX = std::numeric_limits<std::int32_t>::max();

// What one line of the file means, by the reader's rules.
struct SettingsLine {
    // The key the line is read for: the first of KEY_BINDING_NAMES, in slot order, that
    // the line contains anywhere; -1 when it contains none.
    int slot = -1;
    bool hasColon = false;  // the value is what follows the first ':', else the whole line
    ValueRead value = ValueRead::NoNumber;
    std::int32_t number = 0;       // when value is Number
    std::string_view afterNumber;  // what follows the number's digits

    // The favourites the line names: the first key of each chain found in the line.
    int favoriteCount = 0;
    int favorites[FAVORITE_CHAIN_COUNT] = {};  // indexes into FAVORITE_KEY_NAMES
    bool hasEquals = false;  // the word is the first after the first '=', else the line's first
    std::string_view word;   // empty: the favourites named keep their names
};

// Reads one line of the file, without its line end and within SETTINGS_LINE_LIMIT.
SettingsLine readSettingsLine(std::string_view line);

// Applies one line as readSettings does: the number into the slot, the word into each
// favourite named (a line without a word leaves them as they were), and each of those
// favourites checked again with `isModel(const char* name)`, which asks whether the game
// knows a model name; a favourite that fails becomes FAVORITE_REJECTED.
template <class IsModel>
void applySettingsLine(const SettingsLine& line, KeyBindings& bindings,
                       std::string (&favorites)[FAVORITE_COUNT], IsModel&& isModel) {
    if (line.slot >= 0 && line.value == ValueRead::Number) bindings.keys[line.slot] = line.number;
    for (int i = 0; i < line.favoriteCount; ++i) {
        std::string& favorite = favorites[line.favorites[i]];
        if (!line.word.empty()) favorite.assign(line.word);
        if (!isModel(favorite.c_str())) favorite = FAVORITE_REJECTED;
    }
}

// The next line of `bytes`, the whole of a read, which it then leaves behind the line's
// end: a line ends at a line feed, or at the end of the read, without a carriage return
// before its end and cut to SETTINGS_LINE_LIMIT bytes. False once no byte is left.
bool nextLineOfRead(std::string_view& bytes, std::string_view& line);

// The file's bytes made into lines, as they arrive: a line ends at a line feed, a
// carriage return before it is dropped, and only its first SETTINGS_LINE_LIMIT bytes
// are kept. The caller feeds at most SETTINGS_FILE_LIMIT bytes in all.
struct SettingsLineSplitter {
    char held[SETTINGS_LINE_LIMIT + 1];  // a line begun in earlier bytes; +1 for a carriage return
    std::size_t heldSize = 0;
    bool dropping = false;  // bytes of the line being held have been dropped
    bool lineCut = false;   // the line last returned was longer than SETTINGS_LINE_LIMIT
};

// Forgets any line begun, for the start of a file: a read that stopped mid-line may have
// left one.
void restartSettingsLines(SettingsLineSplitter& splitter);

// The next whole line in `bytes`, which it then leaves behind the line's end. False
// when `bytes` ends within a line, which the splitter then holds for the next bytes.
bool nextSettingsLine(SettingsLineSplitter& splitter, std::string_view& bytes,
                      std::string_view& line);

// The last line, when the file ends (or its read stops) without a line feed after it.
bool lastSettingsLine(SettingsLineSplitter& splitter, std::string_view& line);
