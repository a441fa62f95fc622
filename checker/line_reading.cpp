/*
 * Turns the text of a settings file into a Reading: a report for each line, the values the lines
 * leave behind, which lines set them, and findings on what goes wrong. readByLines splits the
 * bytes and hands each line in file order to one Reader, which parses it, explains its button
 * part, applies it to the shared values, and then explains its favourites. That order matters,
 * because button messages describe what a slot held before the line, and favourite messages what
 * the line left. Since values and source lines build up across calls, a later message can refer
 * back to an earlier line.
 */
#include "checker/line_reading.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string_view>

#include "checker/button_words.h"
#include "toolkit/keys.h"
#include "toolkit/text.h"

namespace tool {

namespace {

// The cast keeps bytes above 127 from reaching isalnum as negative values, for which its behaviour
// is undefined.
bool isWordByte(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

}  // namespace

// Leaves the favourites empty. `lines` is taken as given, so the caller must include `line` in it,
// in ascending order.
Finding buttonFinding(Severity severity, int line, std::string message, std::vector<int> buttons,
                      std::vector<int> lines) {
    return {severity, line, std::move(message), std::move(buttons), {}, std::move(lines)};
}
Finding favoriteFinding(Severity severity, int line, std::string message,
                        std::vector<int> favorites, std::vector<int> lines) {
    return {severity, line, std::move(message), {}, std::move(favorites), std::move(lines)};
}

// 0 stands for "no line", as in ButtonReport and FavoriteReport. The last element is the latest
// line because the Reader appends numbers in reading order.
int lastLine(const std::vector<int>& lines) { return lines.empty() ? 0 : lines.back(); }

// The test for an empty name is needed because all_of is true for an empty range.
bool looksLikeModelName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), isWordByte);
}

// Works byte by byte, so the result has the length of `text` and a position in one is the same
// position in the other. Reader::ignored relies on this to cut the original spelling out of the
// line.
std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::string inQuotes(std::string_view text) { return "'" + printable(text) + "'"; }

namespace {

// How a favourite key ends, after its number.
constexpr std::string_view FAVORITE_END = "_FoV";

// An exact, case-sensitive search at any place in the text. Model_1_FoV is not found inside
// Model_11_FoV, since there a second digit and not '_' follows the first.
bool contains(std::string_view text, const char* name) {
    return text.find(name) != std::string_view::npos;
}

// The words of `words`, with `gap` between each two.
template <std::size_t N>
std::string gapped(const char* const (&words)[N], std::string_view gap) {
    std::string out;
    for (std::size_t i = 0; i < N; ++i) out += (i == 0 ? "" : std::string(gap)) + words[i];
    return out;
}

// The favourite keys' groups, within which a line sets only the first it names:
// "1-5, 6-10, 11-14 and 15".
std::string favoriteGroups() {
    // Built from FAVORITE_CHAINS, so the message follows the table if the groups change. A chain
    // of one favourite gives a single number, "15" and not "15-15".
    std::vector<std::string> groups;
    for (const FavoriteChain& chain : FAVORITE_CHAINS) {
        const int first = favoriteNumber(chain.first), last = favoriteNumber(chain.last);
        groups.push_back(first == last ? std::to_string(first)
                                       : std::to_string(first) + "-" + std::to_string(last));
    }
    return listWords(groups);
}

// "Model_1_FoV to Model_15_FoV".
std::string allFavoriteKeys() {
    return std::string(FAVORITE_KEY_NAMES[0]) + " to " + FAVORITE_KEY_NAMES[FAVORITE_COUNT - 1];
}

// A carriage return that ends a line for editors of old Macs, and not for the plug-in: one
// that another byte than a line end follows.
bool hasLoneCarriageReturn(std::string_view line) {
    // A carriage return in the last position does not count, nor does a run of them there: "a\r\r"
    // gives false, while "a\r\rb" gives true at the second one.
    for (std::size_t at = line.find('\r'); at != std::string_view::npos && at + 1 < line.size();
         at = line.find('\r', at + 1)) {
        if (line[at + 1] != '\r') return true;
    }
    return false;
}

// The whole word of the line that holds the name found at `at`.
std::string_view wordAround(std::string_view text, std::size_t at, std::size_t length) {
    // `at` must be a position where the name was really found, as it is used as an index
    // unchecked. With a name of 3 bytes found at 2 in "xxabcx: 5", the ends move out to 0 and 6
    // and the result is "xxabcx".
    std::size_t start = at, end = at + length;
    while (start > 0 && isWordByte(text[start - 1])) --start;
    while (end < text.size() && isWordByte(text[end])) ++end;
    return text.substr(start, end - start);
}

// Takes the first chain whose last index is not below `index`, which relies on the chains standing
// in ascending order without gaps. With groups 1-5 and 6-10, index 5 is past the first chain's
// last index, 4, and falls in the second.
const FavoriteChain& chainOf(int index) {
    for (const FavoriteChain& chain : FAVORITE_CHAINS) {
        if (index <= chain.last) return chain;
    }
    return FAVORITE_CHAINS[FAVORITE_CHAIN_COUNT - 1];
}

// Explains one line at a time and keeps the running state in the Reading it was given. Lines must
// come in file order, since the source lists and the "keeps ... from line" messages depend on it.
class Reader {
public:
    Reader(const ModelLookup& lookup, Reading& reading) : lookup_(lookup), reading_(reading) {}

    void line(int number, std::string_view text, bool cut) {
        lineNumber_ = number;
        // Starts a fresh report, because the previous one was moved into the Reading at the end of
        // the last call.
        lineReport_ = {number, std::string(text), {}};
        if (cut) {
            lineReport_.cut = true;
            warn("the line is longer than " + std::to_string(SETTINGS_LINE_LIMIT) +
                 " bytes: the plug-in reads its first " + std::to_string(SETTINGS_LINE_LIMIT) +
                 " and skips the rest");
        }
        if (hasLoneCarriageReturn(text)) {
            warn(
                "the line holds carriage returns (CR) that no line feed follows, line ends "
                "as some old editors write them: the plug-in ends a line only at a line feed "
                "(LF), so it reads all of this as one line, for the first key name in it; save "
                "the file with Windows (CRLF) line ends");
        }
        const SettingsLine read = readSettingsLine(text);
        explainBinding(text, read);
        // A name that passes either of the two checks is accepted here; just a name that passes
        // neither is refused.
        applySettingsLine(read, reading_.values.bindings, reading_.values.favorites,
                          [&](const char* name) { return lookup_(name) != ModelChecks::Neither; });
        // Lines whose number could not be read are left out, so the last entry is the line that
        // gave the slot its present value. keeps() depends on that.
        if (read.slot >= 0 && read.value == ValueRead::Number)
            reading_.bindingLines[read.slot].push_back(lineNumber_);
        explainFavorites(text, read);
        // Button names and favourite names are looked for independently, so one line can match
        // both. When it names several favourites, the first stands for them in this message.
        if (read.slot >= 0 && read.favoriteCount > 0) {
            warn("this line is read both for " + std::string(KEY_BINDING_NAMES[read.slot]) +
                     " and for " + favoriteName(read.favorites[0]) +
                     ", each taking its own value from it: keep buttons and "
                     "favourites on lines of their own",
                 {read.slot}, {read.favorites[0]});
        }
        // Reached with no effects gathered, so the line's report stays empty, which marks it as
        // ignored.
        if (read.slot < 0 && read.favoriteCount == 0) ignored(text);
        reading_.lines.push_back(std::move(lineReport_));
    }

private:
    // A finding on this line, about `buttons` and `favorites`, and about `earlierLines`
    // too.
    void add(Severity severity, std::string message, std::vector<int> buttons = {},
             std::vector<int> favorites = {}, std::vector<int> earlierLines = {}) {
        // This line's number goes last, which keeps the list ascending as long as callers pass
        // just earlier lines.
        earlierLines.push_back(lineNumber_);
        reading_.findings.push_back({severity, lineNumber_, std::move(message), std::move(buttons),
                                     std::move(favorites), std::move(earlierLines)});
    }
    void warn(std::string message, std::vector<int> buttons = {}, std::vector<int> favorites = {}) {
        add(Severity::Warning, std::move(message), std::move(buttons), std::move(favorites));
    }

    // Before the line is applied: what the slot held is still there.
    void explainBinding(std::string_view text, const SettingsLine& read) {
        if (read.slot < 0) return;
        const std::string name = KEY_BINDING_NAMES[read.slot];
        // Starting after the chosen slot is enough: a name that stands earlier in the order would
        // have been the chosen slot itself.
        for (int other = read.slot + 1; other < KEY_BINDING_COUNT; ++other) {
            if (!contains(text, KEY_BINDING_NAMES[other])) continue;
            warn("the line also names " + std::string(KEY_BINDING_NAMES[other]) +
                     ", which it does not set: a line sets only the first of " +
                     gapped(KEY_BINDING_NAMES, ", ") + " that it contains",
                 {read.slot, other});
        }
        // The slot was chosen because the line contains its name, so find succeeds. The first
        // occurrence is the one judged.
        const std::string_view word = wordAround(text, text.find(name), name.size());
        if (word != name) {
            warn(inQuotes(word) + " counts as " + name +
                     ": the plug-in finds key names anywhere in a line, even "
                     "inside a longer word, so this line sets " +
                     name,
                 {read.slot});
        }
        if (read.value == ValueRead::Number) {
            lineReport_.effects.push_back(name + ": " + describeKey(read.number));
            // A rest that begins with a blank passes without a warning, so a remark may follow the
            // number after a space. If 12 is read and "ab" is left directly behind it, the warning
            // quotes the "ab".
            if (!read.afterNumber.empty() && !isSettingsBlank(read.afterNumber.front())) {
                warn("reading the number of " + name + " stops at " + inQuotes(read.afterNumber) +
                         ": " + name + " is " + std::to_string(read.number) +
                         " (the value is a decimal key code)",
                     {read.slot});
            }
            return;
        }
        // The line whose value stays in force goes into the finding too, so that both lines can be
        // shown together. Without such a line the finding is about this one alone.
        const std::vector<int>& earlier = reading_.bindingLines[read.slot];
        add(Severity::Error,
            "cannot read " + name + ": " + whyUnread(text, read) + "; " + keeps(read.slot),
            {read.slot}, {}, earlier.empty() ? std::vector<int>{} : std::vector{earlier.back()});
        lineReport_.effects.push_back(name + ": unreadable, not changed");
    }

    // For a button line whose value is not a number. The missing colon has to be ruled out first,
    // as the last case cuts the text behind the first ':'.
    static std::string whyUnread(std::string_view text, const SettingsLine& read) {
        if (!read.hasColon)
            return "no ':' in the line, so the plug-in reads the whole line as the number and "
                   "fails";
        if (read.value == ValueRead::OutOfRange)
            return "the number after ':' is outside the 32-bit range";
        std::string_view value = text.substr(text.find(':') + 1);
        while (!value.empty() && isSettingsBlank(value.front())) value.remove_prefix(1);
        return "no number after ':' (" + inQuotes(value) + ")";
    }

    // Must run before the line is applied. The code in the slot and the last entry of bindingLines
    // then belong to the same earlier line.
    std::string keeps(int slot) const {
        const std::string name = KEY_BINDING_NAMES[slot];
        if (reading_.bindingLines[slot].empty()) return name + " stays unbound";
        return name + " keeps " + describeKey(reading_.values.bindings.keys[slot]) + " from " +
               lineName(reading_.bindingLines[slot].back());
    }

    // After the line is applied: each favourite shows what the line left in it.
    void explainFavorites(std::string_view text, const SettingsLine& read) {
        if (read.favoriteCount == 0) return;
        for (int i = 0; i < read.favoriteCount; ++i) {
            const FavoriteChain& chain = chainOf(read.favorites[i]);
            // The search stops at the chain's end because each group sets its own favourite. A
            // line with Model_2_FoV and Model_4_FoV sets 2 and warns about 4; one with Model_2_FoV
            // and Model_7_FoV sets both and gets the warning about several groups below.
            for (int other = read.favorites[i] + 1; other <= chain.last; ++other) {
                if (!contains(text, FAVORITE_KEY_NAMES[other])) continue;
                warn("the line also names " + std::string(FAVORITE_KEY_NAMES[other]) +
                         ", which it does not set: of " + FAVORITE_KEY_NAMES[chain.first] + " to " +
                         FAVORITE_KEY_NAMES[chain.last] +
                         " a line sets only the first in that order",
                     {}, {read.favorites[i], other});
            }
        }
        const std::vector<int> named(read.favorites, read.favorites + read.favoriteCount);
        if (read.favoriteCount > 1) {
            std::vector<int> numbers;
            for (const int index : named) numbers.push_back(favoriteNumber(index));
            warn("the line sets favourites " + numbersWords(numbers) +
                     " to the same name: it names keys of more than one of the groups " +
                     favoriteGroups(),
                 {}, named);
        }
        if (!read.hasEquals)
            warn("no '=' in the line, so the name is the line's first word, " + inQuotes(read.word),
                 {}, named);
        const std::string name = asTheGameSees(read.word);
        // A shorter copy means that a NUL byte cut the word, as asTheGameSees ends the name there.
        if (name.size() < read.word.size()) {
            warn("the name holds a NUL byte, where the game's copy of it ends: the game gets " +
                     inQuotes(name),
                 {}, named);
        }
        for (int i = 0; i < read.favoriteCount; ++i) explainFavorite(read.favorites[i], read.word);
    }

    // Compares the name the line gave with what the favourite shows after the line was applied.
    // When the two differ, for instance because the lookup refused the name, the effect gives
    // both.
    void explainFavorite(int index, std::string_view word) {
        const std::string shownNow = asTheGameSees(reading_.values.favorites[index]);
        std::string effect = favoriteName(index) + ": ";
        if (word.empty()) {
            // Asks whether an earlier line gave a name, even one the lookup refused, and not what
            // is shown now. Lines without a name are not recorded, so they never count as a
            // source.
            const bool hadName = !reading_.favoriteSources[index].lines.empty();
            add(Severity::Note,
                "no name after '=': " + favoriteName(index) +
                    " keeps the name it had and is checked again; from a fresh start it has none "
                    "and shows \"-\"",
                {}, {index});
            effect +=
                hadName ? "no name, keeps " + inQuotes(shownNow) : "no name, none before, shows -";
        } else {
            reading_.favoriteSources[index].lines.push_back(lineNumber_);
            // Copies the whole word, including what follows a NUL byte, as the view need not
            // outlive this line. The effect below uses the name as the game gets it.
            reading_.favoriteSources[index].word.assign(word);
            const std::string name = asTheGameSees(word);
            effect += shownNow == name ? printable(name)
                                       : inQuotes(name) + ", shows " + printable(shownNow);
        }
        lineReport_.effects.push_back(effect);
    }

    // What a line that names no key may have been meant for.
    void ignored(std::string_view text) {
        // Searching the lowered text finds keys that differ from the real ones in letter case
        // alone. The first likely meaning gives one finding and ends the search.
        const std::string lower = lowered(text);
        for (int slot = 0; slot < KEY_BINDING_COUNT; ++slot) {
            const std::string name = KEY_BINDING_NAMES[slot];
            if (lower.find(lowered(name)) == std::string::npos) continue;
            warn("ignored, though it looks like the line of " + name +
                     ": key names must be written exactly so, in that letter case",
                 {slot});
            return;
        }
        const std::size_t model = lower.find(lowered(FAVORITE_NAME_START));
        if (model == std::string::npos) return;
        const std::size_t digits = model + FAVORITE_NAME_START.size();
        std::size_t end = digits;
        while (end < lower.size() && std::isdigit(static_cast<unsigned char>(lower[end]))) ++end;
        // `end` is at most the text's length, so compare cannot throw, and a tail that is too
        // short simply counts as different. Without digits, or without the ending right after
        // them, the line gets no finding.
        if (end == digits || lower.compare(end, FAVORITE_END.size(), lowered(FAVORITE_END)) != 0)
            return;
        // Cut from the original text at the positions found in the lowered one, so that its real
        // letter case can be judged and quoted.
        const std::string_view key = text.substr(model, end + FAVORITE_END.size() - model);
        if (!key.starts_with(FAVORITE_NAME_START) || !key.ends_with(FAVORITE_END)) {
            warn("ignored, though it looks like a favourite: favourite keys must be written " +
                 allFavoriteKeys() + ", in exactly that letter case");
        } else if (lower[digits] == '0') {
            // The case is right but the number starts with a zero, as in Model_03_FoV.
            warn("ignored: " + inQuotes(key) +
                 " is not a favourite key, as the plug-in looks for " + allFavoriteKeys() +
                 " written exactly so, with no leading zero");
        } else {
            // What remains is a well-formed key whose number has no favourite, such as
            // Model_16_FoV when there are 15.
            warn("ignored: " + inQuotes(key) + " is not a favourite key: there are " +
                 numberWords(FAVORITE_COUNT) + " favourites, " + allFavoriteKeys());
        }
    }

    // Both references must outlive the Reader. In readByLines they do: the lookup belongs to the
    // caller, and the Reading is declared before the Reader.
    const ModelLookup& lookup_;
    Reading& reading_;
    int lineNumber_ = 0;
    LineReport lineReport_;
};

}  // namespace

Reading readByLines(const SettingsText& text, const ModelLookup& lookup) {
    Reading reading;
    Reader reader(lookup, reading);
    // The splitter holds a line of up to SETTINGS_LINE_LIMIT bytes. On the heap, unlike the
    // plug-in's one static splitter: the checker may run on any thread, more than once at a time,
    // and takes none of its caller's stack for it.
    const auto lines = std::make_unique<SettingsLineSplitter>();
    // A view, so walking through the bytes leaves the caller's text as it was.
    std::string_view bytes = text.bytes;
    int number = 0;
    std::string_view line;
    while (nextSettingsLine(*lines, bytes, line)) reader.line(++number, line, lines->lineCut);
    if (lastSettingsLine(*lines, line)) {
        reader.line(++number, line, lines->lineCut);
        // The read ends inside this line when the file goes on with more of it.
        if (!lines->lineCut && !text.cutLineRest.empty()) {
            // reader.line has just added this line's report, so it is the last one. A line already
            // cut for its length is kept out of here, as Reader::line has marked it and warned.
            reading.lines.back().cut = true;
            Finding cut = {Severity::Warning, number,
                           "the plug-in's read of the file ends inside this line, at " +
                               sizeWords(SETTINGS_FILE_LIMIT) + ": it reads " + inQuotes(line) +
                               ", where the file goes on " + inQuotes(text.cutLineRest)};
            // This finding is not made through Reader::add, so its own line has to be listed by
            // hand.
            cut.lines = {number};
            reading.findings.push_back(std::move(cut));
        }
    }
    // Separate from the finding above: when the read ends exactly at a line end, no line is broken
    // and this is the one finding about the limit. By now `number` is the last line read.
    if (text.cut) {
        reading.findings.push_back(
            {Severity::Warning, 0,
             "the file is longer than " + sizeWords(SETTINGS_FILE_LIMIT) +
                 ": the plug-in reads its first " + std::to_string(SETTINGS_FILE_LIMIT) +
                 " bytes, up to line " + std::to_string(number) + ", and never the rest"});
    }
    return reading;
}

}  // namespace tool
