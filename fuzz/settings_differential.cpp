/*
 * Runs two settings readers on the same file from equal starting values and describes the first
 * difference in what they leave or call. differenceOfReads writes the file, then gives each reader
 * its own bindings, favourites and native record. The current reader works on the global
 * favoriteModels, which keeps its result afterwards, while the previous one fills a local array.
 * Bindings are compared first, then favourites, then native calls.
 */
#include "fuzz/settings_differential.h"

#include <climits>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "fuzz/fuzz_host.h"
#include "fuzz/previous_reader.h"
#include "host/platform.h"
#include "host/settings_file.h"
#include "settings/settings.h"

namespace fuzz {

// Settings a read starts from, some of them values a file cannot give, so that what a
// read keeps shows as well as what it changes.
static const KeyBindings START_BINDINGS = {{KEY_UNBOUND, 13, -1, 38, 0, 37, INT_MIN, INT_MAX}};

// Both readers must start from the same values, so these depend on the index alone: 1, 5 and 9 all
// start as "ADDER".
static std::string startFavorite(int index) {
    const char* const kinds[] = {"", "ADDER", FAVORITE_REJECTED, "NOSUCHNAME"};
    return kinds[index % 4];
}

static void writeSettingsFile(std::string_view file) {
    const char* path = simulatedFilePath(SETTINGS_FILE_NAME);
    std::FILE* out = std::fopen(path, "wb");
    // Closing is checked too, since buffered bytes may fail to reach the file only then.
    if (out == nullptr || std::fwrite(file.data(), 1, file.size(), out) != file.size() ||
        std::fclose(out) != 0)
        throw std::runtime_error(std::string("cannot write ") + path);
}

// Keeps reports short: a text of 41 bytes shows its first 40 and then dots.
static std::string quoted(const std::string& text) {
    return "\"" + text.substr(0, 40) + (text.size() > 40 ? "...\"" : "\"");
}

static std::string nativeText(const NativeRecord& native) {
    std::string text = std::to_string(native.hash) + "(";
    for (std::uint64_t slot : native.slots) text += std::to_string(slot) + " ";
    return text + quoted(native.name) + ")";
}

static std::string nativesDifference(const std::vector<NativeRecord>& now,
                                     const std::vector<NativeRecord>& before) {
    // Runs to the end of the longer record, so an extra call counts as a difference. With three
    // calls now and two equal ones before, call 2 is reported against "none".
    for (std::size_t i = 0; i < now.size() || i < before.size(); ++i) {
        if (i < now.size() && i < before.size() && now[i] == before[i]) continue;
        return "native call " + std::to_string(i) + ": " +
               (i < now.size() ? nativeText(now[i]) : "none") + " where the previous reader made " +
               (i < before.size() ? nativeText(before[i]) : "none");
    }
    return {};
}

std::string differenceOfReads(std::string_view file) {
    writeSettingsFile(file);
    KeyBindings bindings = START_BINDINGS;
    for (int i = 0; i < FAVORITE_COUNT; ++i) favoriteModels[i] = startFavorite(i);
    std::vector<NativeRecord> natives;
    startRecording(&natives);
    readSettings(bindings);

    KeyBindings previousBindings = START_BINDINGS;
    std::string previousFavorites[FAVORITE_COUNT];
    for (int i = 0; i < FAVORITE_COUNT; ++i) previousFavorites[i] = startFavorite(i);
    std::vector<NativeRecord> previousNatives;
    // Recording moves to a second vector before the other reader starts, which keeps the two call
    // lists apart.
    startRecording(&previousNatives);
    previous::readSettings(previousBindings, previousFavorites);
    // The recorder holds pointers to local vectors, so it is stopped before they go out of scope.
    stopRecording();

    for (int slot = 0; slot < KEY_BINDING_COUNT; ++slot) {
        if (bindings.keys[slot] != previousBindings.keys[slot])
            return std::string(KEY_BINDING_NAMES[slot]) + " is " +
                   std::to_string(bindings.keys[slot]) + " where the previous reader read " +
                   std::to_string(previousBindings.keys[slot]);
    }
    for (int index = 0; index < FAVORITE_COUNT; ++index) {
        if (favoriteModels[index] != previousFavorites[index])
            return std::string(FAVORITE_KEY_NAMES[index]) + " is " + quoted(favoriteModels[index]) +
                   " where the previous reader read " + quoted(previousFavorites[index]);
    }
    return nativesDifference(natives, previousNatives);
}

}  // namespace fuzz
