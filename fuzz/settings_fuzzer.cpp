// The settings reader over arbitrary file contents. Each input becomes Rolvanta.ini
// and is read once into a known starting state; then what the read changed is checked
// against the lines of the file:
// - a binding changes only on a line that holds its key name, and no key name tested
//   before it, and that line holds the new number (its digits, and its sign when
//   negative);
// - a favourite is unchanged, or "-" after a line that holds its key name, or the first
//   word after the first '=' (or of the whole line) of such a line, and the game accepts
//   that word.
// - the previous reader reads the same file the same way (fuzz/settings_differential.h).
// Any breach aborts with a description, which the fuzzer records as a crash.
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_host.h"
#include "fuzz/settings_differential.h"
#include "host/settings_file.h"
#include "settings/settings.h"
#include "testkit/temp_folder.h"

namespace {

// The file's key names as a player writes them, in the order the reader tests them.
const char* const BINDING_KEYS[] = {"bActivate", "bSelect", "bBack",  "bUp",
                                    "bDown",     "bLeft",   "bRight", "bInto"};
static_assert(std::size(BINDING_KEYS) == KEY_BINDING_COUNT, "a button's key name is missing");

struct FavoriteKey {
    const char* name;
    int chainStart;  // index of the first key of its chain
};
const FavoriteKey FAVORITE_KEYS[] = {
    {"Model_1_FoV", 0},   {"Model_2_FoV", 0},   {"Model_3_FoV", 0},   {"Model_4_FoV", 0},
    {"Model_5_FoV", 0},   {"Model_6_FoV", 5},   {"Model_7_FoV", 5},   {"Model_8_FoV", 5},
    {"Model_9_FoV", 5},   {"Model_10_FoV", 5},  {"Model_11_FoV", 10}, {"Model_12_FoV", 10},
    {"Model_13_FoV", 10}, {"Model_14_FoV", 10}, {"Model_15_FoV", 14}};
static_assert(std::size(FAVORITE_KEYS) == FAVORITE_COUNT, "a favourite's key name is missing");

const KeyBindings START_BINDINGS = {{KEY_UNBOUND, 13, -1, 38, 0, 37, 39, INT_MAX}};
const char* const START_FAVORITES[] = {"", "ADDER", "-", "BMX", "", "NOSUCHNAME", "",    "",
                                       "", "",      "",  "",    "", "",           "DODO"};
static_assert(std::size(START_FAVORITES) == FAVORITE_COUNT, "a favourite's start is missing");

// The game's folder of the fuzzer's host, removed when the fuzzer exits.
std::unique_ptr<test::TempFolder> workFolder;

[[noreturn]] void breach(const std::string& what) {
    std::fprintf(stderr, "settings fuzzer: %s\n", what.c_str());
    std::abort();
}

// The lines as the reader sees them: the file's first SETTINGS_FILE_LIMIT bytes split at
// line feeds, one carriage return before a line feed dropped, each line cut to
// SETTINGS_LINE_LIMIT bytes, a last line without a line feed kept.
std::vector<std::string_view> linesOf(std::string_view file) {
    file = file.substr(0, SETTINGS_FILE_LIMIT);
    std::vector<std::string_view> lines;
    while (!file.empty()) {
        const std::size_t end = file.find('\n');
        std::string_view line = file.substr(0, end);
        if (end != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line.substr(0, SETTINGS_LINE_LIMIT));
        file = end == std::string_view::npos ? std::string_view() : file.substr(end + 1);
    }
    return lines;
}

bool has(std::string_view line, const char* key) {
    return line.find(key) != std::string_view::npos;
}

// The number's digits stand in the line, after a '-' (and any zeros) when negative.
bool numberWritten(std::string_view line, std::int32_t value) {
    const std::int64_t magnitude = value < 0 ? -std::int64_t{value} : value;
    const std::string digits = std::to_string(magnitude);
    for (std::size_t at = line.find(digits); at != std::string_view::npos;
         at = line.find(digits, at + 1)) {
        if (value >= 0) return true;
        std::size_t before = at;
        while (before > 0 && line[before - 1] == '0') --before;
        if (before > 0 && line[before - 1] == '-') return true;
    }
    return false;
}

bool bindingLineFor(std::string_view line, int slot, std::int32_t value) {
    for (int earlier = 0; earlier < slot; ++earlier) {
        if (has(line, BINDING_KEYS[earlier])) return false;
    }
    return has(line, BINDING_KEYS[slot]) && numberWritten(line, value);
}

bool favoriteLineFor(std::string_view line, int index) {
    for (int earlier = FAVORITE_KEYS[index].chainStart; earlier < index; ++earlier) {
        if (has(line, FAVORITE_KEYS[earlier].name)) return false;
    }
    return has(line, FAVORITE_KEYS[index].name);
}

std::string_view wordOf(std::string_view line) {
    const std::size_t equals = line.find('=');
    std::string_view value = equals == std::string_view::npos ? line : line.substr(equals + 1);
    std::size_t start = 0;
    while (start < value.size() && std::isspace(static_cast<unsigned char>(value[start]))) ++start;
    std::size_t end = start;
    while (end < value.size() && !std::isspace(static_cast<unsigned char>(value[end]))) ++end;
    return value.substr(start, end - start);
}

void checkBindings(const std::vector<std::string_view>& lines, const KeyBindings& bindings) {
    for (int slot = 0; slot < KEY_BINDING_COUNT; ++slot) {
        const std::int32_t value = bindings.keys[slot];
        if (value == START_BINDINGS.keys[slot]) continue;
        bool found = false;
        for (std::string_view line : lines) found = found || bindingLineFor(line, slot, value);
        if (!found) {
            breach(std::string(BINDING_KEYS[slot]) + " became " + std::to_string(value) +
                   " with no line of its own holding that number");
        }
    }
}

void checkFavorites(const std::vector<std::string_view>& lines) {
    for (int index = 0; index < FAVORITE_COUNT; ++index) {
        const std::string& value = favoriteModels[index];
        if (value == START_FAVORITES[index]) continue;
        bool found = false;
        for (std::string_view line : lines) {
            if (!favoriteLineFor(line, index)) continue;
            found = found || value == FAVORITE_REJECTED || wordOf(line) == value;
        }
        if (!found) {
            breach(std::string(FAVORITE_KEYS[index].name) + " became \"" + value.substr(0, 80) +
                   "\" which no line of its own holds");
        }
        if (value != FAVORITE_REJECTED && !fuzz::gameAcceptsName(value)) {
            breach(std::string(FAVORITE_KEYS[index].name) + " kept \"" + value.substr(0, 80) +
                   "\" which the game refuses");
        }
    }
}

}  // namespace

// Each input is written to a folder of the fuzzer's own, the game's folder of its host;
// the working directory, where corpus and crash files live, is left alone.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    try {
        workFolder = std::make_unique<test::TempFolder>("rolvanta-fuzz-");
    } catch (const std::runtime_error& error) {
        breach(error.what());
    }
    fuzz::setGameFolder(workFolder->path().string());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const std::string path = *workFolder / SETTINGS_FILE_NAME;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr || std::fwrite(data, 1, size, out) != size || std::fclose(out) != 0) {
        breach("cannot write " + path);
    }

    KeyBindings bindings = START_BINDINGS;
    for (int index = 0; index < FAVORITE_COUNT; ++index)
        favoriteModels[index] = START_FAVORITES[index];
    readSettings(bindings);

    const std::vector<std::string_view> lines = linesOf(file);
    checkBindings(lines, bindings);
    checkFavorites(lines);
    const std::string difference = fuzz::differenceOfReads(file);
    if (!difference.empty()) breach(difference);
    return 0;
}
