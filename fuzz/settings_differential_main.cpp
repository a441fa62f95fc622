// rolvanta-settings-differential FILE_OR_DIRECTORY...: the plug-in's settings reader
// against the previous one (fuzz/settings_differential.h) over the given files (the
// fuzz corpora, the sample), the bench's costliest files, and files made here to be
// nearly right: each key name with one byte changed, each line cut at every length,
// names across the line and file limits and at every place of a long line. Prints the
// number of files of each group; the first difference fails the run with its file.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/worst_settings.h"
#include "fuzz/fuzz_host.h"
#include "fuzz/settings_differential.h"
#include "testkit/temp_folder.h"

namespace {

namespace fs = std::filesystem;

using Visit = std::function<void(const std::string& what, const std::string& file)>;

std::vector<std::string> allNames() {
    std::vector<std::string> names(std::begin(KEY_BINDING_NAMES), std::end(KEY_BINDING_NAMES));
    names.insert(names.end(), std::begin(FAVORITE_KEY_NAMES), std::end(FAVORITE_KEY_NAMES));
    return names;
}

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void givenFiles(const std::vector<fs::path>& paths, const Visit& visit) {
    for (const fs::path& path : paths) {
        if (!fs::is_directory(path)) {
            visit(path.string(), fileText(path));
            continue;
        }
        for (const auto& entry : fs::directory_iterator(path)) {
            if (entry.is_regular_file()) visit(entry.path().string(), fileText(entry.path()));
        }
    }
}

void benchFiles(const Visit& visit) {
    for (const WorstSettingsFile& file : worstSettingsFiles())
        visit("bench file " + file.name, fileOfLines(file.line));
}

// Lines a name stands in, "@" marking its place: with a value of either kind, inside
// a word, beside another name of its kind or of a chain of its own.
const char* const LINE_FORMS[] = {
    "@: 42\n",
    "@=ADDER\n",
    "x@x:-7 =PCJ\r\n",
    "@@: 5\n",
    "bUp @: 9 Model_15_FoV\n",
    "Model_6_FoV=BMX @ = DODO\n",
    "@",
};

std::string placed(const std::string& form, const std::string& name) {
    std::string line;
    for (char c : form) line += c == '@' ? name : std::string(1, c);
    return line;
}

// The bytes a name's byte is changed to: its neighbours, its other letter case, and
// bytes that end, split or start something.
const char BYTE_CHANGES[] = {'\0', '\n', '\r', ' ', 'b', 'M', ':', '=', '_', '1'};

void nearMisses(const Visit& visit) {
    for (const std::string& name : allNames()) {
        for (std::size_t at = 0; at < name.size(); ++at) {
            std::vector<char> changes(std::begin(BYTE_CHANGES), std::end(BYTE_CHANGES));
            changes.insert(changes.end(),
                           {static_cast<char>(name[at] - 1), static_cast<char>(name[at] + 1),
                            static_cast<char>(name[at] ^ 0x20)});
            for (char change : changes) {
                if (change == name[at]) continue;
                std::string changed = name;
                changed[at] = change;
                for (const char* form : LINE_FORMS)
                    visit(name + " changed at " + std::to_string(at), placed(form, changed));
            }
        }
    }
}

void cuts(const Visit& visit) {
    for (const std::string& name : allNames()) {
        for (const char* form : LINE_FORMS) {
            const std::string line = placed(form, name);
            for (std::size_t length = 0; length <= line.size(); ++length) {
                const std::string cut = line.substr(0, length);
                visit(name + " cut at " + std::to_string(length), cut);
                visit(name + " cut at " + std::to_string(length) + ", a line after",
                      cut + "\nbUp: 1\nModel_1_FoV=BMX");
            }
        }
    }
}

// How far from a limit a name may end and still be looked at.
constexpr int LIMIT_REACH = 14;

void limits(const Visit& visit) {
    for (const std::string& name : allNames()) {
        const std::string line = name + ":7=ADDER";
        for (int off = -LIMIT_REACH; off <= LIMIT_REACH; ++off) {
            const std::size_t before = SETTINGS_LINE_LIMIT + off - name.size();
            const std::string longLine = std::string(before, 'x') + line;
            visit(name + " ending " + std::to_string(off) + " from the line limit",
                  longLine + "\nbDown: 3\n");
            visit(name + " and a carriage return " + std::to_string(off) + " from the line limit",
                  std::string(before, 'x') + name + "\r\n" + line + "\r\n");
            const std::size_t fileBefore = SETTINGS_FILE_LIMIT + off - name.size();
            visit(name + " ending " + std::to_string(off) + " from the file limit",
                  fileOfLines("bLeft: 4 Model_2_FoV\n").substr(0, fileBefore) + "\n" + line);
        }
    }
}

// Lines of bytes that start names, or start to, or of names again and again, with a
// name at every place near the start and around the end of the first 128-byte block a
// long line is looked at in, where the name's bytes run into the next block.
const char* const FILLERS[] = {"x",
                               "b",
                               "bUc",
                               "Model_1",
                               "Model_1_",
                               "bAcbAc",
                               "bAcd",
                               "bActi",
                               "bSele",
                               "bUp",
                               "bUpbDown",
                               "Model_1_FoV",
                               "Model_1_FoModel_6_Fo",
                               ":",
                               "="};
constexpr std::size_t PLACES = 72;
constexpr std::size_t FIRST_PLACES = 24;  // then the places up to 152, past a block's end

std::size_t placeAt(std::size_t i) { return i < FIRST_PLACES ? i : 152 - (PLACES - i); }

void placements(const Visit& visit) {
    for (const std::string& name : allNames()) {
        for (const char* filler : FILLERS) {
            const std::string fill = repeated(filler, 3 * PLACES);
            for (std::size_t i = 0; i < PLACES; ++i) {
                const std::size_t at = placeAt(i);
                visit(name + " at " + std::to_string(at) + " in " + filler,
                      fill.substr(0, at) + name + "= 8 " + fill + "\n");
            }
        }
    }
}

// A favourite's word, the line's first, ending at every place of a long line with each
// blank, after which a name stands again: the word's end is found past blocks that hold
// no blank.
void wordEnds(const Visit& visit) {
    for (std::size_t at = 0; at < 3 * PLACES; ++at) {
        for (const char blank : {' ', '\t', '\v', '\f', '\r'}) {
            visit("a word ending at " + std::to_string(at) + " with blank " +
                      std::to_string(static_cast<int>(blank)),
                  "Model_3_FoV" + std::string(at, 'x') + blank + "Model_1_FoV" +
                      std::string(2 * PLACES, 'y') + "\n");
        }
    }
}

struct Group {
    const char* name;
    std::function<void(const Visit&)> make;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: rolvanta-settings-differential FILE_OR_DIRECTORY...\n");
        return 2;
    }
    try {
        const test::TempFolder folder("rolvanta-differential-");
        fuzz::setGameFolder(folder.path().string());
        const std::vector<fs::path> paths(argv + 1, argv + argc);
        const Group groups[] = {
            {"given files", [&](const Visit& visit) { givenFiles(paths, visit); }},
            {"bench files", benchFiles},
            {"names with a byte changed", nearMisses},
            {"lines cut", cuts},
            {"names at the limits", limits},
            {"names at every place of a long line", placements},
            {"a word ending at every place of a long line", wordEnds},
        };
        for (const Group& group : groups) {
            int count = 0;
            group.make([&](const std::string& what, const std::string& file) {
                const std::string difference = fuzz::differenceOfReads(file);
                if (!difference.empty()) throw std::runtime_error(what + ": " + difference);
                ++count;
            });
            std::printf("%6d files: %s\n", count, group.name);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "rolvanta-settings-differential: %s\n", error.what());
        return 1;
    }
    return 0;
}
