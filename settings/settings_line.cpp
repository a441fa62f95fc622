#include "settings/settings_line.h"

#include <algorithm>
#include <bit>
#include <cstring>

// Sized by the declarations, so a missing name would be a null: the checks fail the build.
constexpr const char* KEY_BINDING_NAMES[KEY_BINDING_COUNT] = {
    "bActivate", "bSelect", "bBack", "bUp", "bDown", "bLeft", "bRight", "bInto",
};
static_assert(KEY_BINDING_NAMES[KEY_BINDING_COUNT - 1] != nullptr, "a button's name is missing");

constexpr const char* FAVORITE_KEY_NAMES[FAVORITE_COUNT] = {
    "Model_1_FoV",  "Model_2_FoV",  "Model_3_FoV",  "Model_4_FoV",  "Model_5_FoV",
    "Model_6_FoV",  "Model_7_FoV",  "Model_8_FoV",  "Model_9_FoV",  "Model_10_FoV",
    "Model_11_FoV", "Model_12_FoV", "Model_13_FoV", "Model_14_FoV", "Model_15_FoV",
};
static_assert(FAVORITE_KEY_NAMES[FAVORITE_COUNT - 1] != nullptr, "a favourite's key is missing");

// Within a chain the first key found wins, so one line sets at most one favourite per
// chain, and keys of two chains on one line both get its word. The uneven split (five,
// five, four, one) is how the plug-in has always read a file: another would change what
// an existing line that names several keys sets.
constexpr FavoriteChain FAVORITE_CHAINS[FAVORITE_CHAIN_COUNT] = {
    {0, 4},
    {5, 9},
    {10, 13},
    {14, 14},
};

// Sized by the declaration: a missing chain would be a row of zeros.
static constexpr bool chainsCoverEveryFavoriteOnce() {
    int next = 0;
    for (const FavoriteChain& chain : FAVORITE_CHAINS) {
        if (chain.first != next || chain.last < chain.first) return false;
        next = chain.last + 1;
    }
    return next == FAVORITE_COUNT;
}
static_assert(chainsCoverEveryFavoriteOnce(), "the chains must cover the favourites in order");

bool isSettingsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

static std::string_view skipBlanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isSettingsBlank(text[i])) ++i;
    return text.substr(i);
}

// A signed decimal number at the start of `text`, after blanks: an optional sign, then
// digits up to the first other character.
static void readNumber(std::string_view text, SettingsLine& read) {
    text = skipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    const std::int64_t limit =
        negative ? -std::int64_t{SETTINGS_NUMBER_MIN} : std::int64_t{SETTINGS_NUMBER_MAX};
    std::int64_t magnitude = 0;
    std::size_t digits = 0;
    for (; digits < text.size() && text[digits] >= '0' && text[digits] <= '9'; ++digits) {
        if (magnitude <= limit) magnitude = magnitude * 10 + (text[digits] - '0');
    }
    read.afterNumber = text.substr(digits);
    if (digits == 0) {
        read.value = ValueRead::NoNumber;
    } else if (magnitude > limit) {
        read.value = ValueRead::OutOfRange;
    } else {
        read.value = ValueRead::Number;
        read.number = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    }
}

static std::string_view firstWord(std::string_view text) {
    text = skipBlanks(text);
    std::size_t length = 0;
    while (length < text.size() && !isSettingsBlank(text[length])) ++length;
    return text.substr(0, length);
}

// A line is searched once for each of BINDING_NAME_START and FAVORITE_NAME_START,
// rather than once for each of 23 names, so that a file of many short lines costs little.

// Whether `text` starts with `name`, whose first `known` bytes it is known to start
// with; the first byte that differs ends the comparison.
static bool startsWithName(std::string_view text, const char* name, std::size_t known) {
    for (std::size_t i = known; name[i] != '\0'; ++i) {
        if (i >= text.size() || text[i] != name[i]) return false;
    }
    return true;
}

// The bytes that stand second in a key name: a 'b' before any other byte starts none.
struct ByteSet {
    bool has[256];
};

static ByteSet secondBytesOfKeyNames() {
    ByteSet set = {};
    for (const char* name : KEY_BINDING_NAMES) set.has[static_cast<unsigned char>(name[1])] = true;
    return set;
}

static const ByteSet KEY_NAME_SECOND_BYTES = secondBytesOfKeyNames();

// The slot of the key name that `text` starts with, or -1.
static int bindingNameAt(std::string_view text) {
    if (text.size() < 2 || !KEY_NAME_SECOND_BYTES.has[static_cast<unsigned char>(text[1])])
        return -1;
    for (int slot = 0; slot < KEY_BINDING_COUNT; ++slot) {
        if (startsWithName(text, KEY_BINDING_NAMES[slot], 1)) return slot;
    }
    return -1;
}

// The index of the favourite key that `text` starts with, or -1.
static int favoriteNameAt(std::string_view text) {
    if (!text.starts_with(FAVORITE_NAME_START)) return -1;
    for (int index = 0; index < FAVORITE_COUNT; ++index) {
        if (startsWithName(text, FAVORITE_KEY_NAMES[index], FAVORITE_NAME_START.size()))
            return index;
    }
    return -1;
}

// One bit for each name the line contains, whatever its position, found by `nameAt`
// at each place where `start` stands.
static std::uint32_t namesIn(std::string_view line, char start, int (*nameAt)(std::string_view)) {
    std::uint32_t found = 0;
    for (std::size_t at = line.find(start); at != std::string_view::npos;
         at = line.find(start, at + 1)) {
        const int name = nameAt(line.substr(at));
        if (name >= 0) found |= 1u << name;
    }
    return found;
}

static void readBinding(std::string_view line, SettingsLine& read) {
    const std::uint32_t named = namesIn(line, BINDING_NAME_START, bindingNameAt);
    if (named == 0) return;
    // The first in slot order wins, wherever it stands in the line.
    read.slot = std::countr_zero(named);
    const std::size_t colon = line.find(':');
    read.hasColon = colon != std::string_view::npos;
    readNumber(read.hasColon ? line.substr(colon + 1) : line, read);
}

static void readFavorites(std::string_view line, SettingsLine& read) {
    const std::uint32_t named = namesIn(line, FAVORITE_NAME_START[0], favoriteNameAt);
    if (named == 0) return;
    for (const FavoriteChain& chain : FAVORITE_CHAINS) {
        for (int index = chain.first; index <= chain.last; ++index) {
            if ((named & (1u << index)) == 0) continue;
            read.favorites[read.favoriteCount++] = index;
            break;
        }
    }
    const std::size_t equals = line.find('=');
    read.hasEquals = equals != std::string_view::npos;
    read.word = firstWord(read.hasEquals ? line.substr(equals + 1) : line);
}

static std::size_t shortestKeyName() {
    std::size_t shortest = std::strlen(KEY_BINDING_NAMES[0]);
    for (const char* name : KEY_BINDING_NAMES) shortest = std::min(shortest, std::strlen(name));
    for (const char* name : FAVORITE_KEY_NAMES) shortest = std::min(shortest, std::strlen(name));
    return shortest;
}

// Lines shorter than every key name, blank lines above all, are passed over at once.
static const std::size_t SHORTEST_KEY_NAME = shortestKeyName();

SettingsLine readSettingsLine(std::string_view line) {
    SettingsLine read;
    if (line.size() < SHORTEST_KEY_NAME) return read;
    readBinding(line, read);
    readFavorites(line, read);
    return read;
}

// The line as read: without the carriage return before its line feed, and cut to the
// line limit.
static std::string_view keptPart(SettingsLineSplitter& splitter, std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    splitter.lineCut = splitter.dropping || line.size() > SETTINGS_LINE_LIMIT;
    splitter.dropping = false;
    splitter.heldSize = 0;
    return line.substr(0, SETTINGS_LINE_LIMIT);
}

// Keeps what fits of a line's start; past that, the bytes up to the line feed are
// dropped.
static void hold(SettingsLineSplitter& splitter, std::string_view bytes) {
    const std::size_t kept = std::min(bytes.size(), sizeof splitter.held - splitter.heldSize);
    std::memcpy(splitter.held + splitter.heldSize, bytes.data(), kept);
    splitter.heldSize += kept;
    splitter.dropping = splitter.dropping || kept < bytes.size();
}

void restartSettingsLines(SettingsLineSplitter& splitter) {
    splitter.heldSize = 0;
    splitter.dropping = false;
    splitter.lineCut = false;
}

bool nextSettingsLine(SettingsLineSplitter& splitter, std::string_view& bytes,
                      std::string_view& line) {
    const std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos) {
        hold(splitter, bytes);
        bytes = {};
        return false;
    }
    if (splitter.heldSize == 0) {
        line = keptPart(splitter, bytes.substr(0, end));
    } else {
        hold(splitter, bytes.substr(0, end));
        line = keptPart(splitter, {splitter.held, splitter.heldSize});
    }
    bytes.remove_prefix(end + 1);
    return true;
}

bool lastSettingsLine(SettingsLineSplitter& splitter, std::string_view& line) {
    if (splitter.heldSize == 0) return false;
    line = keptPart(splitter, {splitter.held, splitter.heldSize});
    return true;
}
