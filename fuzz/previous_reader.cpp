/*
 * Reads the settings file in chunks and applies it line by line to the caller's bindings and
 * favourites. readSettings opens the file, and readLines turns the chunks into lines through one
 * shared splitter, which is restarted for each file, so two reads must not overlap. readLine only
 * parses, trying the names of the tables in turn; applyLine alone changes the caller's settings.
 * Lines take effect in file order, so a later number for a key replaces an earlier one.
 */
#include "fuzz/previous_reader.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "host/natives.h"
#include "host/settings_file.h"

namespace previous {
namespace {

constexpr std::size_t READ_CHUNK = 4096;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view skipBlanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    return text.substr(i);
}

void readNumber(std::string_view text, SettingsLine& read) {
    text = skipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // The magnitude of the lowest 32-bit integer: -2147483648 is a Number, while 2147483648
    // without the minus is OutOfRange.
    constexpr std::int64_t LIMIT = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    std::size_t digits = 0;
    for (; digits < text.size() && text[digits] >= '0' && text[digits] <= '9'; ++digits) {
        // Growth stops once the magnitude passes LIMIT, so a digit run of any length cannot
        // overflow 64 bits, yet the loop still walks past all its digits.
        if (magnitude <= LIMIT) magnitude = magnitude * 10 + (text[digits] - '0');
    }
    read.afterNumber = text.substr(digits);
    if (digits == 0) {
        read.value = ValueRead::NoNumber;
    } else if (magnitude > (negative ? LIMIT : LIMIT - 1)) {
        read.value = ValueRead::OutOfRange;
    } else {
        read.value = ValueRead::Number;
        read.number = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    }
}

std::string_view firstWord(std::string_view text) {
    text = skipBlanks(text);
    std::size_t length = 0;
    while (length < text.size() && !isBlank(text[length])) ++length;
    return text.substr(0, length);
}

// Compares from index `known` on, the caller having matched the bytes before it. A text that ends
// inside the name does not match.
bool startsWithName(std::string_view text, const char* name, std::size_t known) {
    for (std::size_t i = known; name[i] != '\0'; ++i) {
        if (i >= text.size() || text[i] != name[i]) return false;
    }
    return true;
}

bool isSecondByteOfAKeyName(char c) {
    for (const char* name : KEY_BINDING_NAMES) {
        if (name[1] == c) return true;
    }
    return false;
}

// Expects text[0] to be the start byte namesIn searched for, and so compares from the second byte.
int bindingNameAt(std::string_view text) {
    if (text.size() < 2 || !isSecondByteOfAKeyName(text[1])) return -1;
    for (int slot = 0; slot < KEY_BINDING_COUNT; ++slot) {
        if (startsWithName(text, KEY_BINDING_NAMES[slot], 1)) return slot;
    }
    return -1;
}

int favoriteNameAt(std::string_view text) {
    if (!text.starts_with(FAVORITE_NAME_START)) return -1;
    for (int index = 0; index < FAVORITE_COUNT; ++index) {
        if (startsWithName(text, FAVORITE_KEY_NAMES[index], FAVORITE_NAME_START.size()))
            return index;
    }
    return -1;
}

// Returns a set with bit n for the name of index n, so a repeated name counts once. Indexes must
// stay below 32. The search resumes one byte after each start byte, so a name right behind a
// failed match is still found.
std::uint32_t namesIn(std::string_view line, char start, int (*nameAt)(std::string_view)) {
    std::uint32_t found = 0;
    for (std::size_t at = line.find(start); at != std::string_view::npos;
         at = line.find(start, at + 1)) {
        const int name = nameAt(line.substr(at));
        if (name >= 0) found |= 1u << name;
    }
    return found;
}

void readBinding(std::string_view line, SettingsLine& read) {
    const std::uint32_t named = namesIn(line, BINDING_NAME_START, bindingNameAt);
    if (named == 0) return;
    // The lowest bit is the earliest name of the table, not of the line: with slots 2 and 5 named
    // the set is 36, and slot 2 wins.
    read.slot = std::countr_zero(named);
    const std::size_t colon = line.find(':');
    read.hasColon = colon != std::string_view::npos;
    // Without a colon the number has to open the line: "5 bUp" gives 5, "bUp 5" gives NoNumber.
    readNumber(read.hasColon ? line.substr(colon + 1) : line, read);
}

void readFavorites(std::string_view line, SettingsLine& read) {
    const std::uint32_t named = namesIn(line, FAVORITE_NAME_START[0], favoriteNameAt);
    if (named == 0) return;
    // Each chain gives at most its lowest named index, so one line can set favourites of several
    // chains. In a chain from 0 to 4, names 1 and 3 give only 1.
    for (const FavoriteChain& chain : FAVORITE_CHAINS) {
        for (int index = chain.first; index <= chain.last; ++index) {
            if ((named & (1u << index)) == 0) continue;
            read.favorites[read.favoriteCount++] = index;
            break;
        }
    }
    const std::size_t equals = line.find('=');
    read.hasEquals = equals != std::string_view::npos;
    // Without '=' the word is the line's first, which may be the key name itself.
    read.word = firstWord(read.hasEquals ? line.substr(equals + 1) : line);
}

std::size_t shortestKeyName() {
    std::size_t shortest = std::strlen(KEY_BINDING_NAMES[0]);
    for (const char* name : KEY_BINDING_NAMES) shortest = std::min(shortest, std::strlen(name));
    for (const char* name : FAVORITE_KEY_NAMES) shortest = std::min(shortest, std::strlen(name));
    return shortest;
}

SettingsLine readLine(std::string_view line) {
    SettingsLine read;
    if (line.size() < shortestKeyName()) return read;
    readBinding(line, read);
    readFavorites(line, read);
    return read;
}

bool isGameModel(const char* name) {
    const std::uint32_t model = hashModelName(name);
    return isModelValid(model) || isVehicleModel(model);
}

void applyLine(std::string_view text, KeyBindings& bindings,
               std::string (&favorites)[FAVORITE_COUNT]) {
    const SettingsLine line = readLine(text);
    if (line.slot >= 0 && line.value == ValueRead::Number) bindings.keys[line.slot] = line.number;
    for (int i = 0; i < line.favoriteCount; ++i) {
        std::string& favorite = favorites[line.favorites[i]];
        // An empty word keeps the favourite, but the check below still runs and can reject the
        // value it already had.
        if (!line.word.empty()) favorite.assign(line.word);
        if (!isGameModel(favorite.c_str())) favorite = FAVORITE_REJECTED;
    }
}

// The chunks made into lines as the checker and the editor still do.
SettingsLineSplitter fileLines;

void readLines(std::FILE* file, KeyBindings& bindings, std::string (&favorites)[FAVORITE_COUNT]) {
    restartSettingsLines(fileLines);
    char chunk[READ_CHUNK];
    std::size_t left = SETTINGS_FILE_LIMIT;
    std::size_t got;
    // A read error gives 0 just as the end of the file does; lines already applied stay.
    while (left > 0 && (got = std::fread(chunk, 1, std::min(sizeof chunk, left), file)) > 0) {
        left -= got;
        std::string_view bytes(chunk, got);
        for (std::string_view line; nextSettingsLine(fileLines, bytes, line);)
            applyLine(line, bindings, favorites);
    }
    std::string_view line;
    if (lastSettingsLine(fileLines, line)) applyLine(line, bindings, favorites);
}

}  // namespace

void readSettings(KeyBindings& bindings, std::string (&favorites)[FAVORITE_COUNT]) noexcept {
    std::FILE* file = openSettingsFile();
    if (file == nullptr) return;
    // An exception ends the reading here, so that the function stays noexcept and the file is
    // still closed.
    try {
        readLines(file, bindings, favorites);
    } catch (...) {
    }
    std::fclose(file);
}

}  // namespace previous
