/*
 * Translates between key codes and names through one table indexed by code, filled on first use
 * from NAMED_KEYS and the computed runs. An empty string there marks a code without a name, so
 * lookups in both directions test for it.
 */
#include "toolkit/keys.h"

#include <array>
#include <cctype>
#include <charconv>

#include "toolkit/text.h"

namespace tool {

namespace {

// Accepted as input only: "Escape" reads as 27, but 27 is printed as "Esc".
constexpr KeyNameEntry ALIASES[] = {
    {13, "Return"}, {27, "Escape"}, {33, "PgUp"},    {34, "PgDn"},
    {45, "Ins"},    {46, "Del"},    {17, "Control"}, {8, "Back"},
};

constexpr int DIGIT_COUNT = 10, LETTER_COUNT = 26, FKEY_COUNT = 24;
// Every name of the table, built once.
struct NameTable {
    std::array<std::string, KEY_CODE_LIMIT> names;
    NameTable() {
        for (const KeyNameEntry& key : NAMED_KEYS) names[key.code] = key.name;
        for (int i = 0; i < DIGIT_COUNT; ++i) {
            names[KEY_CODE_0 + i] = "Digit" + std::to_string(i);
            names[KEY_CODE_NUMPAD0 + i] = "Numpad" + std::to_string(i);
        }
        for (int i = 0; i < LETTER_COUNT; ++i)
            names[KEY_CODE_A + i] = std::string(1, static_cast<char>('A' + i));
        // With i = 3 this names code 115 "F4".
        for (int i = 0; i < FKEY_COUNT; ++i) names[KEY_CODE_F1 + i] = "F" + std::to_string(i + 1);
    }
};

const NameTable& table() {
    // Lives until the program exits, so the pointers keyName hands out stay valid.
    static const NameTable instance;
    return instance;
}

}  // namespace

const char* keyName(std::int32_t code) {
    // The range is tested first, since the code indexes the array.
    if (code < 0 || code >= KEY_CODE_LIMIT || table().names[code].empty()) return nullptr;
    return table().names[code].c_str();
}

std::string describeKey(std::int32_t code) {
    const char* name = keyName(code);
    return name == nullptr ? std::to_string(code) : std::to_string(code) + " (" + name + ")";
}

bool isNeverDown(std::int32_t code) {
    return code < FIRST_KEY_CODE || code >= KEY_CODE_LIMIT || isMouseButton(code);
}

std::optional<std::int32_t> keyCode(std::string_view nameOrCode) {
    for (std::int32_t code = 0; code < KEY_CODE_LIMIT; ++code) {
        // Skipping empty names keeps an empty text from matching an unnamed code.
        if (!table().names[code].empty() && sameLetters(table().names[code], nameOrCode))
            return code;
    }
    for (const KeyNameEntry& alias : ALIASES) {
        if (sameLetters(alias.name, nameOrCode)) return alias.code;
    }
    // Reached only when no name fits: "5" gives code 5, not the digit key, while "0" and "13x"
    // give nothing.
    std::int32_t code = 0;
    const char* end = nameOrCode.data() + nameOrCode.size();
    const auto [stop, error] = std::from_chars(nameOrCode.data(), end, code);
    if (error != std::errc() || stop != end || code < FIRST_KEY_CODE || code >= KEY_CODE_LIMIT)
        return std::nullopt;
    return code;
}

}  // namespace tool
