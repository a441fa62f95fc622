// The settings editor over arbitrary files and edits. Each input is one edit and a
// file: a key slot and a code, or a favourite index and a name, then a run of one byte
// (up to STRETCH_BLOCKS_MAX KiB, so that lines pass SETTINGS_LINE_LIMIT and files
// SETTINGS_FILE_LIMIT from small inputs) put into the file's bytes. The plug-in's own
// read (readSettings on the fuzzer's host) of the file before and after the edit must
// show:
// - the edited setting at its new value (a favourite as the game keeps the name: "-"
//   when the game refuses it), every other setting as it was;
// - no byte changed outside one line of the file: either bytes within one line are
//   replaced by bytes without a line feed, or the old file is the new one's start, with
//   a line end after a last line without one, and one line after it.
// The editor may leave the file as it is, but only when no added line can make the
// plug-in read the edit (the file's end lies past SETTINGS_FILE_LIMIT, or the line
// reads as more than the edit), or when the name is not one word of printable ASCII that
// the plug-in reads back as written. Any breach aborts with a description, which the
// fuzzer records as a crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "editor/settings_edit.h"
#include "fuzz/fuzz_host.h"
#include "host/settings_file.h"
#include "settings/settings.h"
#include "settings/settings_line.h"
#include "testkit/temp_folder.h"

namespace {

constexpr std::size_t NAME_LENGTH_MAX = 31;
constexpr std::size_t STRETCH_BLOCK = 1024;
constexpr std::size_t STRETCH_BLOCKS_MAX = 80;

struct Edit {
    bool isKey;
    int target;  // the key slot or the favourite's index
    std::int32_t code;
    std::string name;
};

std::unique_ptr<test::TempFolder> workFolder;

[[noreturn]] void breach(const std::string& what) {
    std::fprintf(stderr, "editor fuzzer: %s\n", what.c_str());
    std::abort();
}

// Takes bytes from the front of the input; past its end, zeros.
struct InputBytes {
    std::string_view rest;
    std::uint8_t byte() {
        if (rest.empty()) return 0;
        const auto value = static_cast<std::uint8_t>(rest[0]);
        rest.remove_prefix(1);
        return value;
    }
    std::uint32_t word(int bytes) {
        std::uint32_t value = 0;
        for (int i = 0; i < bytes; ++i) value |= std::uint32_t{byte()} << (8 * i);
        return value;
    }
};

Edit editOf(InputBytes& input) {
    Edit edit{};
    edit.isKey = (input.byte() & 1) == 0;
    const std::uint8_t target = input.byte();
    edit.target = edit.isKey ? target % KEY_BINDING_COUNT : target % FAVORITE_COUNT;
    if (edit.isKey) {
        edit.code = static_cast<std::int32_t>(input.word(4));
        return edit;
    }
    const std::size_t length = input.byte() % (NAME_LENGTH_MAX + 1);
    for (std::size_t i = 0; i < length; ++i) edit.name += static_cast<char>(input.byte());
    return edit;
}

std::string fileOf(InputBytes& input) {
    const std::size_t blocks = input.byte() % (STRETCH_BLOCKS_MAX + 1);
    const char filler = static_cast<char>(input.byte());
    const std::uint32_t at = input.word(2);
    std::string file(input.rest);
    file.insert(at % (file.size() + 1), blocks * STRETCH_BLOCK, filler);
    return file;
}

SettingsSnapshot pluginReading(const std::string& file) {
    const std::string path = *workFolder / SETTINGS_FILE_NAME;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr || std::fwrite(file.data(), 1, file.size(), out) != file.size() ||
        std::fclose(out) != 0) {
        breach("cannot write " + path);
    }
    KeyBindings bindings = KEY_BINDINGS_UNSET;
    for (std::string& favorite : favoriteModels) favorite.clear();
    readSettings(bindings);
    return settingsSnapshot(bindings);
}

SettingsSnapshot expectedReading(SettingsSnapshot reading, const Edit& edit) {
    if (edit.isKey) {
        reading.bindings.keys[edit.target] = edit.code;
    } else {
        reading.favorites[edit.target] =
            fuzz::gameAcceptsName(edit.name) ? edit.name : FAVORITE_REJECTED;
    }
    return reading;
}

// One word of printable ASCII: the plug-in reads it back as written after a '='.
bool isPlainWord(std::string_view name) {
    for (const char c : name) {
        if (c <= ' ' || c > '~') return false;
    }
    return !name.empty();
}

// The old file with the edit's line added at its end, in CRLF (the plug-in ends lines at
// the line feed alone, so either ending reads alike).
std::string withLineAdded(const std::string& old, const Edit& edit) {
    std::string file = old;
    if (!file.empty() && file.back() != '\n') file += "\r\n";
    file += edit.isKey
                ? std::string(KEY_BINDING_NAMES[edit.target]) + ": " + std::to_string(edit.code)
                : std::string(FAVORITE_KEY_NAMES[edit.target]) + "=" + edit.name;
    return file + "\r\n";
}

bool hasLineFeed(std::string_view bytes) { return bytes.find('\n') != std::string_view::npos; }

// Bytes of one line replaced by bytes without a line feed.
bool changedWithinALine(std::string_view old, std::string_view now) {
    std::size_t same = 0;
    while (same < old.size() && same < now.size() && old[same] == now[same]) ++same;
    std::size_t sameEnd = 0;
    while (sameEnd < old.size() - same && sameEnd < now.size() - same &&
           old[old.size() - 1 - sameEnd] == now[now.size() - 1 - sameEnd])
        ++sameEnd;
    return !hasLineFeed(old.substr(same, old.size() - same - sameEnd)) &&
           !hasLineFeed(now.substr(same, now.size() - same - sameEnd));
}

// The old file, a line end when its last line has none, then one line.
bool lineAdded(std::string_view old, std::string_view now) {
    if (!now.starts_with(old)) return false;
    std::string_view added = now.substr(old.size());
    if (!old.empty() && old.back() != '\n') {
        const std::size_t feed = added.find('\n');
        if (feed == std::string_view::npos || feed > 1 || (feed == 1 && added[0] != '\r'))
            return false;
        added.remove_prefix(feed + 1);
    }
    return added.ends_with('\n') && added.find('\n') == added.size() - 1;
}

// A name holding another favourite's key makes the edit's line name that favourite too,
// which the editor refuses: it cannot tell whether the game refuses that favourite's old
// name and the new one alike, as the plug-in's reading then shows no change.
bool namesAnotherFavorite(const Edit& edit) {
    if (edit.isKey) return false;
    const SettingsLine read =
        readSettingsLine(std::string(FAVORITE_KEY_NAMES[edit.target]) + "=" + edit.name);
    return read.favoriteCount > 1;
}

void checkLeftAlone(const std::string& file, const Edit& edit, const SettingsSnapshot& before,
                    const SettingsSnapshot& expected) {
    if (before == expected || (!edit.isKey && !isPlainWord(edit.name))) return;
    if (namesAnotherFavorite(edit)) return;
    if (pluginReading(withLineAdded(file, edit)) == expected)
        breach("the file was left as it was, though a line added at its end reads right");
}

}  // namespace

// Each file is written to a folder of the fuzzer's own, the game's folder of its host.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    try {
        workFolder = std::make_unique<test::TempFolder>("rolvanta-editor-fuzz-");
    } catch (const std::runtime_error& error) {
        breach(error.what());
    }
    fuzz::setGameFolder(workFolder->path().string());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputBytes input{std::string_view(reinterpret_cast<const char*>(data), size)};
    const Edit edit = editOf(input);
    const std::string file = fileOf(input);
    const std::string after = edit.isKey ? editor::withKey(file, edit.target, edit.code)
                                         : editor::withFavorite(file, edit.target, edit.name);
    const SettingsSnapshot before = pluginReading(file);
    const SettingsSnapshot expected = expectedReading(before, edit);
    if (after == file) {
        checkLeftAlone(file, edit, before, expected);
        return 0;
    }
    if (pluginReading(after) != expected)
        breach("the plug-in does not read the edit alone from the edited file");
    if (!changedWithinALine(file, after) && !lineAdded(file, after))
        breach("bytes outside the edited line changed");
    return 0;
}
