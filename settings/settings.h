// The settings: eight key bindings and fifteen favourite model names, read afresh
// from Rolvanta.ini on every call.
#pragma once

#include <cstdint>
#include <string>

constexpr int KEY_BINDING_COUNT = 8;
constexpr int FAVORITE_COUNT = 15;

// Slots of a KeyBindings record, in the order the file's key names are tested.
enum KeySlot {
    KEY_ACTIVATE,
    KEY_SELECT,
    KEY_BACK,
    KEY_UP,
    KEY_DOWN,
    KEY_LEFT,
    KEY_RIGHT,
    KEY_INTO,
};

// Windows virtual-key codes, signed as the file may hold any 32-bit number.
struct KeyBindings {
    std::int32_t keys[KEY_BINDING_COUNT];
};

// A binding no settings line has set: 255 is past the key table, so never down.
constexpr std::int32_t KEY_UNBOUND = 255;
constexpr KeyBindings KEY_BINDINGS_UNSET = {
    {KEY_UNBOUND, KEY_UNBOUND, KEY_UNBOUND, KEY_UNBOUND, KEY_UNBOUND, KEY_UNBOUND, KEY_UNBOUND,
     KEY_UNBOUND}};

// What a favourite holds after its name failed both model checks.
constexpr const char FAVORITE_REJECTED[] = "-";

extern const char* const KEY_BINDING_NAMES[KEY_BINDING_COUNT];
extern const char* const FAVORITE_KEY_NAMES[FAVORITE_COUNT];

extern std::string favoriteModels[FAVORITE_COUNT];

// Reads Rolvanta.ini into the caller's bindings and into favoriteModels. Whatever the
// file does not set, or sets to a value that cannot be read, keeps its value. Runs on
// the script fiber only: each favourite read is checked with the game's model natives.
void readSettings(KeyBindings& bindings);
