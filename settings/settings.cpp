#include "settings/settings.h"

#include <cstdio>
#include <string_view>

#include "host/natives.h"
#include "host/settings_file.h"

const char* const KEY_BINDING_NAMES[KEY_BINDING_COUNT] = {
    "bActivate", "bSelect", "bBack", "bUp", "bDown", "bLeft", "bRight", "bInto",
};

const char* const FAVORITE_KEY_NAMES[FAVORITE_COUNT] = {
    "Model_1_FoV",  "Model_2_FoV",  "Model_3_FoV",  "Model_4_FoV",  "Model_5_FoV",
    "Model_6_FoV",  "Model_7_FoV",  "Model_8_FoV",  "Model_9_FoV",  "Model_10_FoV",
    "Model_11_FoV", "Model_12_FoV", "Model_13_FoV", "Model_14_FoV", "Model_15_FoV",
};

std::string favoriteModels[FAVORITE_COUNT];

// The favourite keys are tested in four chains, each against the whole line: within a
// chain the first key found wins, so one line sets at most one favourite per chain.
struct FavoriteChain {
    int first;  // index into FAVORITE_KEY_NAMES
    int last;
};
static constexpr FavoriteChain FAVORITE_CHAINS[] = {
    {0, 4},    // Model_1_FoV to Model_5_FoV
    {5, 9},    // Model_6_FoV to Model_10_FoV
    {10, 13},  // Model_11_FoV to Model_14_FoV
    {14, 14},  // Model_15_FoV
};

static constexpr std::size_t SETTINGS_READ_CHUNK = 4096;

static bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

static std::string_view skipBlanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    return text.substr(i);
}

// The text after the first `separator`, or all of it when there is none.
static std::string_view valueAfter(std::string_view line, char separator) {
    const std::size_t at = line.find(separator);
    return at == std::string_view::npos ? line : line.substr(at + 1);
}

// A signed decimal number at the start of `text`, after blanks: an optional sign, then
// digits up to the first other character. False when there is no digit or the number
// does not fit in 32 bits.
static bool readInteger(std::string_view text, std::int32_t& value) {
    text = skipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    constexpr std::int64_t LIMIT = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    std::size_t digits = 0;
    for (; digits < text.size() && text[digits] >= '0' && text[digits] <= '9'; ++digits) {
        if (magnitude <= LIMIT) magnitude = magnitude * 10 + (text[digits] - '0');
    }
    if (digits == 0 || magnitude > (negative ? LIMIT : LIMIT - 1)) return false;
    value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return true;
}

static std::string_view firstWord(std::string_view text) {
    text = skipBlanks(text);
    std::size_t length = 0;
    while (length < text.size() && !isBlank(text[length])) ++length;
    return text.substr(0, length);
}

static bool lineHas(std::string_view line, const char* keyName) {
    return line.find(keyName) != std::string_view::npos;
}

// Either model check is enough to keep a name in the list; spawning needs both.
static void validateFavorite(std::string& favorite) {
    const std::uint32_t model = hashModelName(favorite.c_str());
    if (isModelValid(model)) return;
    if (isVehicleModel(model)) return;
    favorite = FAVORITE_REJECTED;
}

static void applyBindingLine(std::string_view line, KeyBindings& bindings) {
    for (int slot = 0; slot < KEY_BINDING_COUNT; ++slot) {
        if (!lineHas(line, KEY_BINDING_NAMES[slot])) continue;
        readInteger(valueAfter(line, ':'), bindings.keys[slot]);
        return;
    }
}

static void applyFavoriteLine(std::string_view line) {
    const std::string_view word = firstWord(valueAfter(line, '='));
    for (const FavoriteChain& chain : FAVORITE_CHAINS) {
        for (int index = chain.first; index <= chain.last; ++index) {
            if (!lineHas(line, FAVORITE_KEY_NAMES[index])) continue;
            if (!word.empty()) favoriteModels[index].assign(word);
            validateFavorite(favoriteModels[index]);
            break;
        }
    }
}

static void applySettingsLine(std::string_view line, KeyBindings& bindings) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    applyBindingLine(line, bindings);
    applyFavoriteLine(line);
}

void readSettings(KeyBindings& bindings) {
    std::FILE* file = openSettingsFile();
    if (file == nullptr) return;
    char chunk[SETTINGS_READ_CHUNK];
    std::string longLine;  // the start of a line that runs past the end of a chunk
    std::size_t got;
    // A short read is the end of the file or a read error; either way what was read
    // so far is applied and the rest is not.
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        std::string_view rest(chunk, got);
        for (std::size_t end; (end = rest.find('\n')) != std::string_view::npos;
             rest.remove_prefix(end + 1)) {
            if (longLine.empty()) {
                applySettingsLine(rest.substr(0, end), bindings);
            } else {
                longLine.append(rest.substr(0, end));
                applySettingsLine(longLine, bindings);
                longLine.clear();
            }
        }
        longLine.append(rest);
    }
    if (!longLine.empty()) applySettingsLine(longLine, bindings);
    std::fclose(file);
}
