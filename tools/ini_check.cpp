/*
 * Reads the favourites and key settings text by the plug-in's rules and turns it into values,
 * findings and a printable or JSON report. The text is split into lines, and a Reader takes them
 * in file order, so a later line overrides an earlier one; it fills one shared Reading with the
 * values, the lines that gave them and the findings. readByRules returns just the values from
 * that, while checkSettings takes the values from readSettingsLikeThePlugin and uses the Reading
 * to say which line gave them. The button and favourite checks then add findings that need the
 * whole file, and the two printers only read the finished report.
 */
#include "tools/ini_check.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "sim/world.h"
#include "tools/keys.h"
#include "tools/text.h"

namespace tool {

namespace {

// The favourite keys are tested in four groups, each against the whole line; within a
// group the first key found wins.
struct FavoriteGroup {
    // Zero-based indexes into FAVORITE_KEY_NAMES, both ends included.
    int first, last;
};
// {10, 13} stands for favourites 11 to 14. One line can set up to four favourites, one from each
// group.
constexpr FavoriteGroup FAVORITE_GROUPS[] = {{0, 4}, {5, 9}, {10, 13}, {14, 14}};

// Width of the text column in printReport. Longer lines are cut to 31 characters and "...".
constexpr std::size_t SHOWN_LINE_LENGTH = 34;
// 2147483648, one more than the largest 32-bit signed number and the magnitude of the smallest. It
// needs 64 bits itself.
constexpr std::int64_t INT32_SPAN = std::int64_t{1} << 31;

// The same six characters as isspace in the C locale, but independent of the locale in force.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The cast is needed: isalnum is undefined for a negative char, which a byte from 0x80 up can be.
bool isWordByte(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Returns a view into the same text, empty when there is nothing but blanks. No bytes are copied,
// so the caller's text must outlive it.
std::string_view skipBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    return text;
}

std::string_view firstWord(std::string_view text) {
    // Blanks before the word are dropped and the next blank ends it: "  abc def" gives "abc".
    // Empty when the text has no word.
    text = skipBlanks(text);
    std::size_t length = 0;
    while (length < text.size() && !isBlank(text[length])) ++length;
    return text.substr(0, length);
}

// A plain substring search that minds letter case but not word limits, so "bUpper" counts as
// having "bUp". bindingLine warns about such matches.
bool lineHas(std::string_view line, const char* name) { return line.find(name) != std::string_view::npos; }

// The file's lines as the plug-in splits them: at each line feed, a carriage return
// before it dropped, and a last line without a line feed still read.
std::vector<std::string_view> splitLines(std::string_view text) {
    // The views point into `text`, which must outlive them. "a\r\nb" gives "a" and "b"; "a\n"
    // gives one line, not a second empty one; an empty text gives none.
    std::vector<std::string_view> lines;
    for (std::size_t end; (end = text.find('\n')) != std::string_view::npos; text.remove_prefix(end + 1)) {
        lines.push_back(text.substr(0, end));
    }
    // What is left after the last line feed. Nothing is left when the file ends in one.
    if (!text.empty()) lines.push_back(text);
    for (std::string_view& line : lines) {
        // Drops a single carriage return; a second one before it stays part of the line.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    }
    return lines;
}

// Goes through printable because the text comes straight from the file and ends up in messages.
std::string inQuotes(std::string_view text) { return "'" + printable(text) + "'"; }

// A number read as the plug-in reads one: blanks, an optional sign, digits up to the
// first other character.
struct NumberRead {
    // When this is false, outOfRange tells the two failures apart: true for a number too large,
    // false for no digits at all. `value` means something only when this is true.
    bool ok = false;
    bool outOfRange = false;
    std::int32_t value = 0;
    std::string_view stoppedAt;  // what follows the digits when it is not a blank
};

// "-12x" gives -12 with stoppedAt "x"; " 65 rest" gives 65 with stoppedAt empty, since a blank is
// an ordinary end. stoppedAt is a view into the argument.
NumberRead readNumber(std::string_view text) {
    NumberRead read;
    text = skipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    std::int64_t magnitude = 0;
    std::size_t digits = 0;
    for (; digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits])); ++digits) {
        // Once past 2^31 the magnitude stops growing while the digits are still counted. It
        // therefore never exceeds 2^31 * 10 + 9, and a digit string of any length cannot overflow
        // the 64 bits.
        if (magnitude <= INT32_SPAN) magnitude = magnitude * 10 + (text[digits] - '0');
    }
    if (digits == 0) return read;
    // The limits differ by one: -2147483648 is accepted, 2147483648 is not.
    if (magnitude > (negative ? INT32_SPAN : INT32_SPAN - 1)) {
        read.outOfRange = true;
        return read;
    }
    read.ok = true;
    // Negated while still 64 bits wide, because 2^31 itself does not fit in 32 bits.
    read.value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    if (digits < text.size() && !isBlank(text[digits])) read.stoppedAt = text.substr(digits);
    return read;
}

// Indexes count from 0 inside the program, favourites from 1 in messages.
std::string favoriteName(int index) { return "favourite " + std::to_string(index + 1); }

// "3", "2 and 9", "1, 4 and 6", with runs of three or more as "8 to 15".
std::string joinNumbers(const std::vector<int>& numbers) {
    // Works in two passes: runs are first turned into parts, then the parts are joined. {1, 2, 3,
    // 7} gives "1 to 3 and 7", and {1, 2} stays "1 and 2". Runs are found only in ascending input
    // without repeats, which line numbers gathered in file order are.
    std::vector<std::string> parts;
    for (std::size_t i = 0; i < numbers.size();) {
        std::size_t end = i + 1;
        while (end < numbers.size() && numbers[end] == numbers[end - 1] + 1) ++end;
        // A run of two is cheaper to read as two numbers, so both become parts of their own.
        if (end - i >= 3) {
            parts.push_back(std::to_string(numbers[i]) + " to " + std::to_string(numbers[end - 1]));
        } else {
            for (std::size_t k = i; k < end; ++k) parts.push_back(std::to_string(numbers[k]));
        }
        i = end;
    }
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // The first part gets nothing before it, the last gets " and ", those between get a comma.
        // The first is tested before the last so that a lone part has no " and ".
        out += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
    }
    return out;
}

// A name that has the shape of a model name; anything else can only show as "-".
bool looksLikeModelName(std::string_view name) {
    // The test for empty is needed because all_of is true for an empty range.
    return !name.empty() && std::all_of(name.begin(), name.end(), isWordByte);
}

// Unknown also stands for a name the world does not have, so callers need no null check.
sim::ModelKind kindOf(sim::World& world, const std::string& name) {
    // The plug-in hands the name over as a C string: it ends at a NUL byte.
    const sim::Model* model = world.findModel(std::string(name.c_str()));
    return model == nullptr ? sim::ModelKind::Unknown : model->kind;
}

// The settings file read line by line with the plug-in's rules, keeping for every
// value the lines that gave it.
struct Reading {
    // Findings made while reading stand here in file order; checkSettings later moves them to the
    // report and adds the whole-file ones.
    std::vector<LineReport> lines;
    std::vector<Finding> findings;
    // A slot that no line gives a readable number keeps its value from here. Whether it is bound
    // is told by bindingLines being empty, not by the code.
    KeyBindings bindings = KEY_BINDINGS_UNSET;
    std::vector<int> bindingLines[KEY_BINDING_COUNT];  // lines whose value was read
    // What would show after the lines read so far: empty, a known model name, or
    // FAVORITE_REJECTED.
    std::string favorites[FAVORITE_COUNT];
    std::vector<int> favoriteLines[FAVORITE_COUNT];  // lines that gave a name
    // The name as the file wrote it, needed for messages once `favorites` holds FAVORITE_REJECTED
    // in its place.
    std::string lastWord[FAVORITE_COUNT];
};

// Applies one line at a time to the Reading. Lines must come in file order, since the last
// readable value wins. Both references are kept, so the world and the Reading must outlive the
// Reader.
class Reader {
public:
    Reader(sim::World& world, Reading& reading) : world_(world), r_(reading) {}

    void line(int number, std::string_view text) {
        number_ = number;
        // Must be set before the two calls below, which append their effects to it and take the
        // line number for their findings from number_.
        report_ = {number, std::string(text), {}};
        // Both are tried on every line, as the rules for buttons and for favourites are
        // independent and one line can satisfy both.
        const int slot = bindingLine(text);
        const std::vector<int> favorites = favoriteLine(text);
        if (slot >= 0 && !favorites.empty()) {
            warn("this line sets both " + std::string(KEY_BINDING_NAMES[slot]) + " and " +
                 favoriteName(favorites.front()) + ": keep buttons and favourites on lines of their own");
        }
        if (slot < 0 && favorites.empty()) ignored(text);
        // The moved-from report_ is given a whole new value at the next line.
        r_.lines.push_back(std::move(report_));
    }

private:
    void add(Severity severity, std::string message) {
        r_.findings.push_back({severity, number_, std::move(message)});
    }
    void warn(std::string message) { add(Severity::Warning, std::move(message)); }

    // Returns the slot the line is about, or -1 if it names none. An unreadable number still
    // returns the slot, so that line() does not also treat the line as ignored.
    int bindingLine(std::string_view text) {
        int slot = -1;
        std::vector<std::string> others;
        for (int i = 0; i < KEY_BINDING_COUNT; ++i) {
            if (!lineHas(text, KEY_BINDING_NAMES[i])) continue;
            // The order of KEY_BINDING_NAMES decides which name wins, not the order in which they
            // stand in the line.
            if (slot < 0) {
                slot = i;
            } else {
                others.push_back(KEY_BINDING_NAMES[i]);
            }
        }
        if (slot < 0) return slot;
        const std::string name = KEY_BINDING_NAMES[slot];
        for (const std::string& other : others) {
            warn("the line also names " + other + ", which it does not set: a line sets only the first of "
                 "bActivate, bSelect, bBack, bUp, bDown, bLeft, bRight, bInto that it contains");
        }
        const std::size_t at = text.find(name);
        // Looks at the bytes on either side of the name's first place in the line. In "bUpper: 38"
        // the "p" after "bUp" makes it glued; it is read as bUp all the same, with a warning.
        const bool glued = (at > 0 && isWordByte(text[at - 1])) ||
                           (at + name.size() < text.size() && isWordByte(text[at + name.size()]));
        if (glued) warn("read as the line of " + name + " because it contains '" + name + "'");

        // The first colon counts, even when it stands before the key name: "a: 5 bUp: 38" sets bUp
        // to 5, and the blank after the 5 ends the number without a warning.
        const std::size_t colon = text.find(':');
        const NumberRead read = readNumber(colon == std::string_view::npos ? text : text.substr(colon + 1));
        if (!read.ok) {
            // A failed read changes neither the value nor bindingLines, so an earlier good line
            // stays in force and is the one named here.
            const std::string keeps = r_.bindingLines[slot].empty()
                                          ? name + " stays unbound"
                                          : name + " keeps " + describeKey(r_.bindings.keys[slot]) + " from line " +
                                                std::to_string(r_.bindingLines[slot].back());
            // A missing colon is given as the reason first, whichever way the number then failed.
            std::string why;
            if (colon == std::string_view::npos) {
                why = "no ':' in the line, so the plug-in reads the whole line as the number and fails";
            } else if (read.outOfRange) {
                why = "the number after ':' is outside the 32-bit range";
            } else {
                why = "no number after ':' (" + inQuotes(skipBlanks(text.substr(colon + 1))) + ")";
            }
            add(Severity::Error, "cannot read " + name + ": " + why + "; " + keeps);
            report_.effects.push_back(name + ": unreadable, not changed");
            return slot;
        }
        // For example "0x26" is read as 0 and stops at "x26". The value is still set, so this is a
        // warning and not an error.
        if (!read.stoppedAt.empty()) {
            warn("reading the number of " + name + " stops at " + inQuotes(read.stoppedAt) + ": " + name + " is " +
                 std::to_string(read.value) + " (the value is a decimal key code)");
        }
        // Any 32-bit number is stored here, even one no key has; checkButtons judges the range
        // once the last line is known.
        r_.bindings.keys[slot] = read.value;
        r_.bindingLines[slot].push_back(number_);
        report_.effects.push_back(name + ": " + describeKey(read.value));
        return slot;
    }

    // Returns the zero-based indexes of the favourites the line sets, at most one per group and in
    // ascending order; empty when it names none. As with the buttons, a favourite counts as set
    // even if no name follows.
    std::vector<int> favoriteLine(std::string_view text) {
        std::vector<int> set;
        for (const FavoriteGroup& group : FAVORITE_GROUPS) {
            int winner = -1;
            for (int index = group.first; index <= group.last; ++index) {
                if (!lineHas(text, FAVORITE_KEY_NAMES[index])) continue;
                if (winner < 0) {
                    winner = index;
                } else {
                    warn("the line also names " + std::string(FAVORITE_KEY_NAMES[index]) +
                         ", which it does not set: of Model_" + std::to_string(group.first + 1) + "_FoV to Model_" +
                         std::to_string(group.last + 1) + "_FoV a line sets only the first in that order");
                }
            }
            if (winner >= 0) set.push_back(winner);
        }
        if (set.empty()) return set;

        // The first '=' counts. Without one the name is the first word of the whole line, which
        // may well be the key name itself.
        const std::size_t equals = text.find('=');
        const std::string_view word = firstWord(equals == std::string_view::npos ? text : text.substr(equals + 1));
        if (set.size() > 1) {
            std::vector<int> numbers;
            for (int index : set) numbers.push_back(index + 1);
            warn("the line sets favourites " + joinNumbers(numbers) +
                 " to the same name: it names keys of more than one of the groups 1-5, 6-10, 11-14 and 15");
        }
        if (equals == std::string_view::npos) {
            warn("no '=' in the line, so the name is the line's first word, " + inQuotes(word));
        }
        // All winners get the same word, since the line has one name to give.
        for (int index : set) {
            if (word.empty()) {
                // No entry goes into favoriteLines or lastWord here, so later findings still point
                // to the line that last gave a name.
                add(Severity::Note, "no name after '=': " + favoriteName(index) + " keeps " +
                                        (r_.favorites[index].empty() ? "nothing" : inQuotes(r_.favorites[index])));
            } else {
                r_.favorites[index].assign(word);
                r_.favoriteLines[index].push_back(number_);
                r_.lastWord[index].assign(word);
            }
            // Runs even when the line gives no name, and then tests what the favourite held
            // before. A favourite never named can thus become FAVORITE_REJECTED with its lastWord
            // still empty, a case checkFavorites tells apart.
            if (kindOf(world_, r_.favorites[index]) == sim::ModelKind::Unknown) r_.favorites[index] = FAVORITE_REJECTED;
            std::string effect = favoriteName(index) + ": ";
            if (word.empty()) {
                effect += "no name, shows " + (r_.favorites[index].empty() ? "nothing" : printable(r_.favorites[index]));
            } else if (r_.favorites[index] == word) {
                // Equal to the word means that the name passed the check; otherwise the effect
                // shows both what was written and what appears.
                effect += printable(word);
            } else {
                effect += inQuotes(word) + ", shows " + printable(r_.favorites[index]);
            }
            report_.effects.push_back(effect);
        }
        return set;
    }

    // Called only when no key name matched exactly. It warns about near misses and stays silent on
    // other lines, so comments and headings in the file give no findings.
    void ignored(std::string_view text) {
        std::string lower(text);
        // Lowered byte for byte, so a position found in `lower` is the same position in `text`;
        // the letter case test further down relies on that.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        auto lowered = [](std::string name) {
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            return name;
        };
        for (const char* name : KEY_BINDING_NAMES) {
            // The exact search has already failed for every name, so a hit here can differ only in
            // letter case.
            if (lower.find(lowered(name)) != std::string::npos) {
                warn("ignored, though it looks like the line of " + std::string(name) +
                     ": key names must be written in exactly that letter case");
                return;
            }
        }
        const std::size_t model = lower.find("model_");
        if (model != std::string::npos) {
            // 6 is the length of "model_"; `end` moves past the digits after it.
            std::size_t end = model + 6;
            while (end < lower.size() && std::isdigit(static_cast<unsigned char>(lower[end]))) ++end;
            // At least one digit is required. compare takes fewer than four characters near the
            // end of the line and then simply finds them unequal, so no length check is needed.
            if (end > model + 6 && lower.compare(end, 4, "_fov") == 0) {
                // With the letter case right and still no match, the number must be the trouble,
                // as in Model_16_FoV. "model_3_fov" gets the message about letter case instead.
                const bool caseRight = text.substr(model, 6) == "Model_" && text.substr(end, 4) == "_FoV";
                warn(caseRight ? "ignored: there are fifteen favourites, Model_1_FoV to Model_15_FoV"
                               : "ignored, though it looks like a favourite: key names must be written "
                                 "Model_1_FoV to Model_15_FoV, in exactly that letter case");
                return;
            }
        }
    }

    sim::World& world_;
    Reading& r_;
    int number_ = 0;
    LineReport report_;
};

// Lines are numbered from 1, which leaves 0 free to mean "no line". The result holds copies of the
// text, not views into it.
Reading readByLines(const std::string& text, sim::World& world) {
    Reading reading;
    Reader reader(world, reading);
    int number = 0;
    for (std::string_view line : splitLines(text)) reader.line(++number, line);
    return reading;
}

// Returns the file's bytes unchanged, or throws std::runtime_error with the path and the reason.
std::string readFile(const std::string& path) {
    std::error_code ignored;
    // Asked first because on some systems a directory can be opened for reading and fails only at
    // the first read. The error_code form does not throw for a missing path, so that case falls to
    // fopen, whose errno gives the reason.
    if (std::filesystem::is_directory(path, ignored)) throw std::runtime_error("cannot read " + path + ": it is a directory");
    // Binary mode keeps carriage returns, which splitLines handles itself.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) throw std::runtime_error("cannot read " + path + ": " + std::strerror(errno));
    std::string text;
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) text.append(chunk, got);
    // fread returns 0 both at the end and on an error, and ferror can tell them apart only before
    // the file is closed.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) throw std::runtime_error("cannot read " + path + ": read error");
    return text;
}

// Zero and negative codes, codes from KEY_CODE_LIMIT up, and mouse buttons, which the plug-in gets
// no keyboard message for.
bool neverDown(std::int32_t code) { return code < 1 || code >= KEY_CODE_LIMIT || isMouseButton(code); }

// Needs report.buttons filled in already: the code comes from there, while the line numbers come
// from the Reading.
void checkButtons(const Reading& reading, CheckReport& report) {
    for (int slot = 0; slot < KEY_BINDING_COUNT; ++slot) {
        const std::string name = KEY_BINDING_NAMES[slot];
        const std::int32_t code = report.buttons[slot].code;
        const std::vector<int>& lines = reading.bindingLines[slot];
        if (lines.empty()) {
            report.findings.push_back({Severity::Error, 0, name + " is not bound (no line gives it a key that can be "
                                                               "read), so the button (" + BUTTON_PURPOSES[slot] +
                                                               ") is never down"});
            // The checks below call lines.back(), which needs at least one line.
            continue;
        }
        if (lines.size() > 1) {
            report.findings.push_back({Severity::Warning, lines.back(),
                                       name + " is set on lines " + joinNumbers(lines) + ": line " +
                                           std::to_string(lines.back()) + " wins"});
        }
        // Tested before neverDown, which is true for mouse buttons too and would give the less
        // exact message.
        if (isMouseButton(code)) {
            report.findings.push_back({Severity::Error, lines.back(),
                                       name + " is " + describeKey(code) +
                                           ", a mouse button: the plug-in sees keyboard messages only, so it is never down"});
        } else if (neverDown(code)) {
            report.findings.push_back({Severity::Error, lines.back(),
                                       name + " is " + std::to_string(code) +
                                           ", which is never down: key codes go from 1 to 254"});
        }
    }
    // Slots by key code, to find keys that are used twice. Unbound slots and codes that are never
    // down are left out, as they already have an error of their own. The map's order makes the
    // findings come out by ascending code.
    std::map<std::int32_t, std::vector<int>> byCode;
    for (int slot = 0; slot < KEY_BINDING_COUNT; ++slot) {
        if (!reading.bindingLines[slot].empty() && !neverDown(report.buttons[slot].code)) {
            byCode[report.buttons[slot].code].push_back(slot);
        }
    }
    for (const auto& [code, slots] : byCode) {
        if (slots.size() < 2) continue;
        std::string names;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            names += (i == 0 ? "" : i + 1 == slots.size() ? " and " : ", ") + std::string(KEY_BINDING_NAMES[slots[i]]);
        }
        report.findings.push_back({Severity::Warning, 0, names + " share the key " + describeKey(code) +
                                                             ": one press is all of them at once"});
    }
}

// Sorts each favourite by what it shows: nothing, FAVORITE_REJECTED, or a name, which may still
// pass only one of the model checks. Like checkButtons it needs the report's values filled in
// first.
void checkFavorites(const Reading& reading, sim::World& world, CheckReport& report) {
    std::vector<int> unset;
    for (int index = 0; index < FAVORITE_COUNT; ++index) {
        const FavoriteReport& favorite = report.favorites[index];
        const std::vector<int>& lines = reading.favoriteLines[index];
        const std::string name = favoriteName(index);
        if (lines.size() > 1) {
            report.findings.push_back({Severity::Warning, lines.back(),
                                       name + " is named on lines " + joinNumbers(lines) + ": line " +
                                           std::to_string(lines.back()) + " wins"});
        }
        if (favorite.shown.empty()) {
            // Gathered for one note at the end instead of a note for each.
            unset.push_back(index + 1);
        } else if (favorite.shown == FAVORITE_REJECTED) {
            const std::string& word = reading.lastWord[index];
            if (word.empty()) {
                report.findings.push_back({Severity::Warning, favorite.line, name + " shows as \"-\": no line gives it a name"});
            } else if (looksLikeModelName(word)) {
                // Only a note, so a name missing from the catalogue does not change the exit code.
                // lines.back() is valid because lastWord and favoriteLines are filled together.
                report.findings.push_back(
                    {Severity::Note, lines.back(),
                     name + ": " + inQuotes(word) + " is not in the built-in catalogue; the game decides whether it is a "
                     "vehicle model (in the simulated world only catalogue names are, so there it shows as \"-\")"});
            } else {
                report.findings.push_back({Severity::Warning, lines.back(),
                                           name + " shows as \"-\": " + inQuotes(word) + " is not a model name"});
            }
        } else {
            const sim::ModelKind kind = kindOf(world, favorite.shown);
            if (kind == sim::ModelKind::ValidOnly || kind == sim::ModelKind::VehicleOnly) {
                report.findings.push_back({Severity::Warning, favorite.line,
                                           name + ": " + inQuotes(favorite.shown) + " passes only one of the two model "
                                           "checks: it is listed, but selecting it creates nothing"});
            }
        }
    }
    if (!unset.empty()) {
        // Singular and plural follow the count: {3} gives "favourite 3 is not set", {3, 4, 5}
        // gives "favourites 3 to 5 are not set".
        report.findings.push_back({Severity::Note, 0, (unset.size() == 1 ? "favourite " : "favourites ") +
                                                          joinNumbers(unset) + (unset.size() == 1 ? " is" : " are") +
                                                          " not set: the menu shows " +
                                                          (unset.size() == 1 ? "an empty line" : "empty lines") + " there"});
    }
}

const char* severityName(Severity severity) {
    switch (severity) {
        case Severity::Note: return "note";
        case Severity::Warning: return "warning";
        case Severity::Error: return "error";
    }
    return "";
}

std::string json(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x7f) {
            // Room for the backslash, "u", four hex digits and the closing NUL. Each byte is
            // escaped by itself, so a two-byte UTF-8 letter comes out as two escapes.
            char escaped[7];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);  // bytes taken as Latin-1
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Findings in line order, then those about the file as a whole.
int orderOf(const Finding& finding) { return finding.line > 0 ? finding.line : INT_MAX; }

}  // namespace

RulesRead readByRules(const std::string& text, const WorldSetup& setup) {
    // Built at the first call and used again by later calls without a setup.
    static sim::World catalogueOnly;  // the panel of `play` reads the file every frame
    std::optional<sim::World> withSetup;
    // A world is built for this call only when there is a setup to apply, so the shared one never
    // takes on a caller's changes.
    if (setup) setup(withSetup.emplace());
    const Reading reading = readByLines(text, withSetup ? *withSetup : catalogueOnly);
    RulesRead read;
    read.bindings = reading.bindings;
    for (int slot = 0; slot < KEY_BINDING_COUNT; ++slot) {
        // The last line in the list is the one in force; 0 means that no line gave a readable
        // value.
        read.bindingLines[slot] = reading.bindingLines[slot].empty() ? 0 : reading.bindingLines[slot].back();
    }
    std::copy(std::begin(reading.favorites), std::end(reading.favorites), read.favorites);
    return read;
}

// Reads the file twice: once here as text, to explain each line, and once through
// readSettingsLikeThePlugin for the values reported. Throws if the file cannot be read.
CheckReport checkSettings(const std::string& path, const WorldSetup& setup) {
    const std::string text = readFile(path);
    CheckReport report;
    report.file = path;
    sim::World world;
    if (setup) setup(world);
    Reading reading = readByLines(text, world);
    // Only these two members are moved out; the line lists and lastWord of `reading` are still
    // needed below.
    report.lines = std::move(reading.lines);
    report.findings = std::move(reading.findings);

    SettingsSnapshot plugin;
    {
        // The block keeps the link alive for just the one read that needs it.
        const SettingsLink link(path);
        plugin = readSettingsLikeThePlugin({}, setup);
    }
    for (int slot = 0; slot < KEY_BINDING_COUNT; ++slot) {
        const std::vector<int>& lines = reading.bindingLines[slot];
        report.buttons[slot] = {plugin.bindings.keys[slot], lines.empty() ? 0 : lines.back()};
    }
    for (int index = 0; index < FAVORITE_COUNT; ++index) {
        const std::vector<int>& lines = reading.favoriteLines[index];
        report.favorites[index] = {plugin.favorites[index], lines.empty() ? 0 : lines.back()};
    }
    // Both checks read the buttons and favourites set just above and append to the findings, so
    // they come after the loops and before the sort.
    checkButtons(reading, report);
    checkFavorites(reading, world, report);
    // Stable, so findings on the same line keep the order in which they were added: those from
    // reading first, then those from the checks.
    std::stable_sort(report.findings.begin(), report.findings.end(),
                     [](const Finding& a, const Finding& b) { return orderOf(a) < orderOf(b); });
    return report;
}

// Warnings count as much as errors; only notes leave the result at 0.
int CheckReport::exitCode() const {
    for (const Finding& finding : findings) {
        if (finding.severity != Severity::Note) return 1;
    }
    return 0;
}

void printReport(const CheckReport& report, std::ostream& out) {
    out << report.file << ", read as the plug-in reads it\n\nLines\n";
    if (report.lines.empty()) out << "  (the file is empty)\n";
    for (const LineReport& line : report.lines) {
        std::string shown = printable(line.text);
        // Cut after printable, since that is the text whose width counts: 40 characters become 31
        // and three dots, exactly 34.
        if (shown.size() > SHOWN_LINE_LENGTH) shown = shown.substr(0, SHOWN_LINE_LENGTH - 3) + "...";
        char head[64];
        // The head has a bounded length and fits its buffer; the effects can be of any length and
        // so go to the stream directly.
        std::snprintf(head, sizeof head, "%5d  %-*s  ", line.number, int(SHOWN_LINE_LENGTH), shown.c_str());
        out << head;
        if (line.effects.empty()) out << (skipBlanks(line.text).empty() ? "blank" : "ignored: no key name");
        for (std::size_t i = 0; i < line.effects.size(); ++i) out << (i == 0 ? "" : "; ") << line.effects[i];
        out << "\n";
    }

    out << "\nButtons\n";
    for (int slot = 0; slot < KEY_BINDING_COUNT; ++slot) {
        const ButtonReport& button = report.buttons[slot];
        char row[160];
        // The line decides, not the code: 0 means that no line gave a readable number, whatever
        // the code holds.
        const std::string key = button.line == 0 ? "unbound" : describeKey(button.code);
        const std::string from = button.line == 0 ? "" : "line " + std::to_string(button.line);
        std::snprintf(row, sizeof row, "  %-10s %-16s %-9s %s", KEY_BINDING_NAMES[slot], key.c_str(),
                      from.c_str(), BUTTON_PURPOSES[slot]);
        out << row << "\n";
    }

    out << "\nFavourites\n";
    for (int index = 0; index < FAVORITE_COUNT; ++index) {
        const FavoriteReport& favorite = report.favorites[index];
        char row[160];
        const std::string shown = favorite.shown.empty() ? "(empty)" : printable(favorite.shown);
        const std::string from = favorite.line == 0 ? "" : "line " + std::to_string(favorite.line);
        std::snprintf(row, sizeof row, "  %2d  %-16s %s", index + 1, shown.c_str(), from.c_str());
        std::string text = row;
        // A favourite without a line leaves padding at the end of the row, which is taken off
        // here.
        text.erase(text.find_last_not_of(' ') + 1);
        out << text << "\n";
    }

    int errors = 0, warnings = 0;
    if (!report.findings.empty()) out << "\nFindings\n";
    for (const Finding& finding : report.findings) {
        // Each comparison adds 1 or 0. Notes are listed but not counted, so the closing line can
        // say OK below a list of notes.
        errors += finding.severity == Severity::Error;
        warnings += finding.severity == Severity::Warning;
        out << "  " << (finding.line > 0 ? "line " + std::to_string(finding.line) + ": " : "")
            << severityName(finding.severity) << ": " << finding.message << "\n";
    }
    out << "\n";
    if (errors + warnings == 0) {
        out << "OK: all eight buttons are bound and nothing is wrong.\n";
    } else {
        out << errors << (errors == 1 ? " error, " : " errors, ") << warnings
            << (warnings == 1 ? " warning.\n" : " warnings.\n");
    }
}

void printReportJson(const CheckReport& report, std::ostream& out) {
    out << "{\n  \"file\": " << json(report.file) << ",\n  \"exitCode\": " << report.exitCode()
        << ",\n  \"lines\": [";
    // The comma goes before each entry but the first, so none trails at the end and an empty list
    // is still valid JSON.
    for (std::size_t i = 0; i < report.lines.size(); ++i) {
        const LineReport& line = report.lines[i];
        out << (i == 0 ? "\n" : ",\n") << "    {\"line\": " << line.number << ", \"text\": " << json(line.text)
            << ", \"effects\": [";
        for (std::size_t e = 0; e < line.effects.size(); ++e) out << (e == 0 ? "" : ", ") << json(line.effects[e]);
        out << "]}";
    }
    out << "\n  ],\n  \"buttons\": [";
    for (int slot = 0; slot < KEY_BINDING_COUNT; ++slot) {
        const ButtonReport& button = report.buttons[slot];
        // Null for a code without a name, which is then written as JSON null and not as a string.
        const char* key = keyName(button.code);
        out << (slot == 0 ? "\n" : ",\n") << "    {\"name\": " << json(KEY_BINDING_NAMES[slot])
            << ", \"code\": " << button.code << ", \"key\": " << (key == nullptr ? "null" : json(key))
            << ", \"line\": " << button.line << "}";
    }
    out << "\n  ],\n  \"favourites\": [";
    for (int index = 0; index < FAVORITE_COUNT; ++index) {
        const FavoriteReport& favorite = report.favorites[index];
        out << (index == 0 ? "\n" : ",\n") << "    {\"number\": " << index + 1 << ", \"shown\": "
            << json(favorite.shown) << ", \"line\": " << favorite.line << "}";
    }
    out << "\n  ],\n  \"findings\": [";
    for (std::size_t i = 0; i < report.findings.size(); ++i) {
        const Finding& finding = report.findings[i];
        // The severity is one of three fixed words and needs no escaping; the message can quote
        // the file and does.
        out << (i == 0 ? "\n" : ",\n") << "    {\"severity\": \"" << severityName(finding.severity)
            << "\", \"line\": " << finding.line << ", \"message\": " << json(finding.message) << "}";
    }
    out << "\n  ]\n}\n";
}

}  // namespace tool
