// The facts of the players' texts (README.md's "For players" and package/INSTALL.txt),
// made from the tables the plug-in and the checker run on. A text holds each fact in a
// block between a "<!-- facts: NAME -->" line and a "<!-- /facts -->" line, which
// rolvanta-facts fills anew or checks against the tables.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings_line.h"
#include "toolkit/text.h"
#include "tools/measured.h"

namespace tool {

enum class TextFormat { Markdown, Plain };

// The sample settings that the zip ships, as the checker reads a settings file, each
// favourite as written; an error message when it leaves a button unbound or the first
// favourite without a name, else empty. The texts take its keys and first favourite.
std::string readSample(std::string_view bytes, SettingsSnapshot& sample);

// What the blocks are made from besides the tables: the sample's keys and favourite, and
// the plug-in's behaviour as measured.
struct FactSources {
    SettingsSnapshot sample;
    MeasuredBehaviour measured;
};

// A run of key codes the texts list as one entry ("A to Z"), or a single key.
using KeyRun = NumberRun;

// The keys the key-code tables list: every key of the name table named with a word (the
// punctuation keys differ by keyboard layout, the mouse buttons are never down), with
// runs whose names count up ("F1" to "F24") as one entry.
std::vector<KeyRun> listedKeys();

// Durations and turns as the texts' prose words them (sizes: toolkit's sizeWords): "half
// a second", "one second", "two seconds" ("150 ms" for a time not in halves or whole
// seconds), "a quarter turn" ("45 degrees").
std::string durationWords(std::uint32_t ms);
std::string turnWords(float degrees);
// How often a thing happens that recurs `interval` apart, in words that hold over the
// whole of it: "several times a second" from 100 to 350 ms; "every 80 to 120 ms" for an
// interval that no such words hold over.
std::string timesASecond(Interval interval);

// A block whose committed lines differ from what the tables give.
struct StaleBlock {
    std::string name;
    int line;  // of its start marker
    std::vector<std::string> committed;
    std::vector<std::string> generated;
};

struct FilledText {
    std::string text;  // every block as the tables give it; the input when error is set
    std::vector<StaleBlock> stale;
    std::string error;  // a marker out of place or a block of no known name
};

FilledText fillFacts(std::string_view text, TextFormat format, const FactSources& sources);

// The block's name and line, and the lines that differ: "-" as committed, "+" as made.
std::string describeStale(const StaleBlock& block);

}  // namespace tool
