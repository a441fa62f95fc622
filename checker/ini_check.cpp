#include "checker/ini_check.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "checker/button_words.h"
#include "checker/shared_keys.h"
#include "host/hostlib.h"
#include "host/settings_file.h"
#include "toolkit/keys.h"
#include "toolkit/named_file.h"
#include "toolkit/text.h"
#include "vehicles/catalogue.h"

namespace tool {

namespace {

// What each of GAME_FOLDER_FILES is, in a player's words.
constexpr const char* GAME_FOLDER_FILE_WORDS[GAME_FOLDER_FILE_COUNT] = {"the plug-in file",
                                                                        "the script host library"};

// The ending Windows Explorer hides in a name, and Notepad adds to one saved as text.
constexpr char HIDDEN_TEXT_ENDING[] = ".txt";

// How a favourite key ends, after its number.
constexpr std::string_view FAVORITE_END = "_FoV";

bool isWordByte(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

bool contains(std::string_view text, const char* name) {
    return text.find(name) != std::string_view::npos;
}

std::string inQuotes(std::string_view text) { return "'" + printable(text) + "'"; }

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

// Findings about buttons (KeySlots) and about favourites (indexes into
// FAVORITE_KEY_NAMES), with the lines they are about.
Finding buttonFinding(Severity severity, int line, std::string message, std::vector<int> buttons,
                      std::vector<int> lines) {
    return {severity, line, std::move(message), std::move(buttons), {}, std::move(lines)};
}
Finding favoriteFinding(Severity severity, int line, std::string message,
                        std::vector<int> favorites, std::vector<int> lines) {
    return {severity, line, std::move(message), {}, std::move(favorites), std::move(lines)};
}

// The line that set a value last, or 0 when none did.
int lastLine(const std::vector<int>& lines) { return lines.empty() ? 0 : lines.back(); }

// A name that has the shape of a model name; anything else can only show as "-".
bool looksLikeModelName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), isWordByte);
}

// A carriage return that ends a line for editors of old Macs, and not for the plug-in: one
// that another byte than a line end follows.
bool hasLoneCarriageReturn(std::string_view line) {
    for (std::size_t at = line.find('\r'); at != std::string_view::npos && at + 1 < line.size();
         at = line.find('\r', at + 1)) {
        if (line[at + 1] != '\r') return true;
    }
    return false;
}

// The whole word of the line that holds the name found at `at`.
std::string_view wordAround(std::string_view text, std::size_t at, std::size_t length) {
    std::size_t start = at, end = at + length;
    while (start > 0 && isWordByte(text[start - 1])) --start;
    while (end < text.size() && isWordByte(text[end])) ++end;
    return text.substr(start, end - start);
}

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return out;
}

const FavoriteChain& chainOf(int index) {
    for (const FavoriteChain& chain : FAVORITE_CHAINS) {
        if (index <= chain.last) return chain;
    }
    return FAVORITE_CHAINS[FAVORITE_CHAIN_COUNT - 1];
}

// The file read line by line as the plug-in reads it from a fresh start, keeping for
// every value the lines that gave it.
// Where a favourite's name came from.
struct FavoriteSource {
    std::vector<int> lines;  // the lines that gave it a name
    std::string word;        // the name the last of them gave, as written
};

struct Reading {
    std::vector<LineReport> lines;
    std::vector<Finding> findings;
    SettingsSnapshot values;  // the plug-in's values
    // Where they came from.
    std::vector<int> bindingLines[KEY_BINDING_COUNT];  // lines whose value was read
    FavoriteSource favoriteSources[FAVORITE_COUNT];
};

class Reader {
public:
    Reader(const ModelLookup& lookup, Reading& reading) : lookup_(lookup), reading_(reading) {}

    void line(int number, std::string_view text, bool cut) {
        lineNumber_ = number;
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
        applySettingsLine(read, reading_.values.bindings, reading_.values.favorites,
                          [&](const char* name) { return lookup_(name) != ModelChecks::Neither; });
        if (read.slot >= 0 && read.value == ValueRead::Number)
            reading_.bindingLines[read.slot].push_back(lineNumber_);
        explainFavorites(text, read);
        if (read.slot >= 0 && read.favoriteCount > 0) {
            warn("this line is read both for " + std::string(KEY_BINDING_NAMES[read.slot]) +
                     " and for " + favoriteName(read.favorites[0]) +
                     ", each taking its own value from it: keep buttons and "
                     "favourites on lines of their own",
                 {read.slot}, {read.favorites[0]});
        }
        if (read.slot < 0 && read.favoriteCount == 0) ignored(text);
        reading_.lines.push_back(std::move(lineReport_));
    }

private:
    // A finding on this line, about `buttons` and `favorites`, and about `earlierLines`
    // too.
    void add(Severity severity, std::string message, std::vector<int> buttons = {},
             std::vector<int> favorites = {}, std::vector<int> earlierLines = {}) {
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
        for (int other = read.slot + 1; other < KEY_BINDING_COUNT; ++other) {
            if (!contains(text, KEY_BINDING_NAMES[other])) continue;
            warn("the line also names " + std::string(KEY_BINDING_NAMES[other]) +
                     ", which it does not set: a line sets only the first of " +
                     gapped(KEY_BINDING_NAMES, ", ") + " that it contains",
                 {read.slot, other});
        }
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
            if (!read.afterNumber.empty() && !isSettingsBlank(read.afterNumber.front())) {
                warn("reading the number of " + name + " stops at " + inQuotes(read.afterNumber) +
                         ": " + name + " is " + std::to_string(read.number) +
                         " (the value is a decimal key code)",
                     {read.slot});
            }
            return;
        }
        const std::vector<int>& earlier = reading_.bindingLines[read.slot];
        add(Severity::Error,
            "cannot read " + name + ": " + whyUnread(text, read) + "; " + keeps(read.slot),
            {read.slot}, {}, earlier.empty() ? std::vector<int>{} : std::vector{earlier.back()});
        lineReport_.effects.push_back(name + ": unreadable, not changed");
    }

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
        if (name.size() < read.word.size()) {
            warn("the name holds a NUL byte, where the game's copy of it ends: the game gets " +
                     inQuotes(name),
                 {}, named);
        }
        for (int i = 0; i < read.favoriteCount; ++i) explainFavorite(read.favorites[i], read.word);
    }

    void explainFavorite(int index, std::string_view word) {
        const std::string shownNow = asTheGameSees(reading_.values.favorites[index]);
        std::string effect = favoriteName(index) + ": ";
        if (word.empty()) {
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
            reading_.favoriteSources[index].word.assign(word);
            const std::string name = asTheGameSees(word);
            effect += shownNow == name ? printable(name)
                                       : inQuotes(name) + ", shows " + printable(shownNow);
        }
        lineReport_.effects.push_back(effect);
    }

    // What a line that names no key may have been meant for.
    void ignored(std::string_view text) {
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
        if (end == digits || lower.compare(end, FAVORITE_END.size(), lowered(FAVORITE_END)) != 0)
            return;
        const std::string_view key = text.substr(model, end + FAVORITE_END.size() - model);
        if (!key.starts_with(FAVORITE_NAME_START) || !key.ends_with(FAVORITE_END)) {
            warn("ignored, though it looks like a favourite: favourite keys must be written " +
                 allFavoriteKeys() + ", in exactly that letter case");
        } else if (lower[digits] == '0') {
            warn("ignored: " + inQuotes(key) +
                 " is not a favourite key, as the plug-in looks for " + allFavoriteKeys() +
                 " written exactly so, with no leading zero");
        } else {
            warn("ignored: " + inQuotes(key) + " is not a favourite key: there are " +
                 numberWords(FAVORITE_COUNT) + " favourites, " + allFavoriteKeys());
        }
    }

    const ModelLookup& lookup_;
    Reading& reading_;
    int lineNumber_ = 0;
    LineReport lineReport_;
};

Reading readByLines(const SettingsText& text, const ModelLookup& lookup) {
    Reading reading;
    Reader reader(lookup, reading);
    // The splitter holds a line of up to SETTINGS_LINE_LIMIT bytes. On the heap, unlike the
    // plug-in's one static splitter: the checker may run on any thread, more than once at a time,
    // and takes none of its caller's stack for it.
    const auto lines = std::make_unique<SettingsLineSplitter>();
    std::string_view bytes = text.bytes;
    int number = 0;
    std::string_view line;
    while (nextSettingsLine(*lines, bytes, line)) reader.line(++number, line, lines->lineCut);
    if (lastSettingsLine(*lines, line)) {
        reader.line(++number, line, lines->lineCut);
        // The read ends inside this line when the file goes on with more of it.
        if (!lines->lineCut && !text.cutLineRest.empty()) {
            reading.lines.back().cut = true;
            Finding cut = {Severity::Warning, number,
                           "the plug-in's read of the file ends inside this line, at " +
                               sizeWords(SETTINGS_FILE_LIMIT) + ": it reads " + inQuotes(line) +
                               ", where the file goes on " + inQuotes(text.cutLineRest)};
            cut.lines = {number};
            reading.findings.push_back(std::move(cut));
        }
    }
    if (text.cut) {
        reading.findings.push_back(
            {Severity::Warning, 0,
             "the file is longer than " + sizeWords(SETTINGS_FILE_LIMIT) +
                 ": the plug-in reads its first " + std::to_string(SETTINGS_FILE_LIMIT) +
                 " bytes, up to line " + std::to_string(number) + ", and never the rest"});
    }
    return reading;
}

// What a back button that is never down leaves.
std::string neverClosed(int slot) {
    return slot == KEY_BACK ? ": a menu once open cannot be closed" : "";
}

std::string buttonWords(int slot) {
    return std::string(KEY_BINDING_NAMES[slot]) + " (" + BUTTON_PURPOSES[slot] + ")";
}

// Where `button` is the one a press of the shared key acts on, in a player's words; empty
// when nowhere.
std::string placesWhereItActs(const SharedKey& key, int button) {
    const auto acts = [&](int place) { return key.actsIn[place] == button; };
    // The page without into takes another button of the key than the other pages.
    const bool noSeatPageApart = key.actsIn[NO_SEAT_PAGE] != NO_BUTTON &&
                                 key.actsIn[NO_SEAT_PAGE] != key.actsIn[CATALOGUE_PAGE];
    if (acts(MAIN_MENU) && acts(CATALOGUE_PAGE) && acts(FAVORITES_MENU) && !noSeatPageApart)
        return "in every menu";
    std::vector<std::string> places;
    for (const int place : {NO_MENU, MAIN_MENU, CATALOGUE_PAGE, NO_SEAT_PAGE, FAVORITES_MENU}) {
        if (!acts(place) || (place == NO_SEAT_PAGE && acts(CATALOGUE_PAGE))) continue;
        places.push_back(place == CATALOGUE_PAGE && noSeatPageApart
                             ? std::string(MENU_PLACE_WORDS[CATALOGUE_PAGE]) + " other than " +
                                   NO_SEAT_PAGE_NAME
                             : MENU_PLACE_WORDS[place]);
    }
    return listWords(places);
}

// The menus that a press of the key never closes, though back is one of its buttons:
// "no menu can be closed", ""Favorites" cannot be closed".
std::string menusLeftOpen(const SharedKey& key) {
    const auto closes = [&](int place) { return key.actsIn[place] == KEY_BACK; };
    if (!closes(MAIN_MENU) && !closes(CATALOGUE_PAGE) && !closes(NO_SEAT_PAGE) &&
        !closes(FAVORITES_MENU))
        return "no menu can be closed";
    std::vector<std::string> menus;
    if (!closes(MAIN_MENU)) menus.emplace_back(MENU_NAMES[MAIN_MENU]);
    if (!closes(CATALOGUE_PAGE)) {
        menus.push_back(closes(NO_SEAT_PAGE) ? std::string(MENU_NAMES[CATALOGUE_PAGE]) +
                                                   " other than " + NO_SEAT_PAGE_NAME
                                             : MENU_NAMES[CATALOGUE_PAGE]);
    } else if (!closes(NO_SEAT_PAGE)) {
        menus.emplace_back(MENU_NAMES[NO_SEAT_PAGE]);
    }
    if (!closes(FAVORITES_MENU)) menus.emplace_back(MENU_NAMES[FAVORITES_MENU]);
    return listWords(menus) + " cannot be closed";
}

// Which of the buttons a press of a shared key is in each menu, and which it never is.
Finding sharedKeyFinding(const SharedKey& key) {
    std::vector<std::string> names, parts;
    for (const int button : key.buttons) {
        names.emplace_back(KEY_BINDING_NAMES[button]);
        const std::string places = placesWhereItActs(key, button);
        parts.push_back(buttonWords(button) + " " + (places.empty() ? "never" : places));
    }
    std::string message = listWords(names) + " share the key " + describeKey(key.code) +
                          ": a press is " + listWords(parts);
    std::vector<std::string> outcomes;
    if (backLosesSomewhere(key)) outcomes.push_back(menusLeftOpen(key));
    if (reopensAsItCloses(key)) {
        outcomes.push_back(std::string("the main menu, which a press closes, opens again at once") +
                           (outcomes.empty() ? " and cannot be closed" : ""));
    }
    for (std::size_t i = 0; i < outcomes.size(); ++i)
        message += (i == 0 ? ", so " : ", and ") + outcomes[i];
    const std::string advice = "; give each button a key of its own";
    if (leavesAMenuOpen(key)) return {Severity::Error, 0, message + advice};
    if (anyButtonLoses(key)) return {Severity::Warning, 0, message + advice};
    // Each button acts wherever it is read: the key does different things in different
    // places, and that is all.
    return {Severity::Note, 0, message};
}

// "bUp is set on lines 3 and 9: line 9 wins".
std::string lastLineWins(const std::string& what, const std::vector<int>& lines) {
    return what + " on lines " + numbersWords(lines) + ": " + lineName(lines.back()) + " wins";
}

Finding unboundFinding(int slot) {
    std::string message = std::string(KEY_BINDING_NAMES[slot]) +
                          " is not bound (no line gives it a key that can be read), so the "
                          "button (" +
                          BUTTON_PURPOSES[slot] + ") is never down";
    // The script loop keeps its bindings for the whole game session.
    if (slot == KEY_ACTIVATE)
        message += "; in a running game it keeps the key it had until the game restarts";
    message += neverClosed(slot);
    return buttonFinding(Severity::Error, 0, message, {slot}, {});
}

// What is wrong with one button's key: none given, given more than once, or one that is
// never down.
void checkButton(int slot, const std::vector<int>& lines, CheckReport& report) {
    const std::string name = KEY_BINDING_NAMES[slot];
    const std::int32_t code = report.buttons[slot].code;
    if (lines.empty()) {
        report.findings.push_back(unboundFinding(slot));
        return;
    }
    if (lines.size() > 1) {
        report.findings.push_back(buttonFinding(
            Severity::Warning, lines.back(), lastLineWins(name + " is set", lines), {slot}, lines));
    }
    if (isMouseButton(code)) {
        report.findings.push_back(buttonFinding(Severity::Error, lines.back(),
                                                name + " is " + describeKey(code) +
                                                    ", a mouse button: the plug-in sees keyboard "
                                                    "messages only, so it is never down" +
                                                    neverClosed(slot),
                                                {slot}, {lines.back()}));
    } else if (isNeverDown(code)) {
        report.findings.push_back(buttonFinding(
            Severity::Error, lines.back(),
            name + " is " + std::to_string(code) + ", which is never down: key codes go from " +
                std::to_string(FIRST_KEY_CODE) + " to " + std::to_string(KEY_CODE_LIMIT - 1) +
                neverClosed(slot),
            {slot}, {lines.back()}));
    }
}

// The keys that buttons share, with what a press of each does where.
void checkSharedKeys(const Reading& reading, CheckReport& report) {
    bool bound[KEY_BINDING_COUNT];
    for (int slot = 0; slot < KEY_BINDING_COUNT; ++slot)
        bound[slot] =
            !reading.bindingLines[slot].empty() && !isNeverDown(report.buttons[slot].code);
    report.sharedKeys = findSharedKeys(reading.values.bindings, bound);
    for (const SharedKey& key : report.sharedKeys) {
        Finding finding = sharedKeyFinding(key);
        finding.buttons = key.buttons;
        for (const int button : key.buttons) finding.lines.push_back(report.buttons[button].line);
        std::sort(finding.lines.begin(), finding.lines.end());
        finding.lines.erase(std::unique(finding.lines.begin(), finding.lines.end()),
                            finding.lines.end());
        report.findings.push_back(std::move(finding));
    }
}

void checkButtons(const Reading& reading, CheckReport& report) {
    for (int slot = 0; slot < KEY_BINDING_COUNT; ++slot)
        checkButton(slot, reading.bindingLines[slot], report);
    checkSharedKeys(reading, report);
}

// Why a favourite shows "-": no line names it, or its name is no model the checker knows.
Finding rejectedFinding(int index, const FavoriteSource& source) {
    const std::string name = favoriteName(index);
    const std::string word = asTheGameSees(source.word);
    if (source.lines.empty()) {
        return favoriteFinding(Severity::Warning, 0,
                               name + " shows as \"-\": no line gives it a name", {index}, {});
    }
    if (looksLikeModelName(word)) {
        return favoriteFinding(
            Severity::Note, source.lines.back(),
            name + ": " + inQuotes(word) +
                " is not in the built-in catalogue; the game decides whether it is a vehicle "
                "model (here it shows as \"-\", as the checker knows only the catalogue)",
            {index}, {source.lines.back()});
    }
    return favoriteFinding(Severity::Warning, source.lines.back(),
                           name + " shows as \"-\": " + inQuotes(word) + " is not a model name",
                           {index}, {source.lines.back()});
}

// What is wrong with one favourite: named on more than one line, shown as "-", or a name
// that passes only one of the game's two checks.
void checkFavorite(int index, const Reading& reading, const ModelLookup& lookup,
                   CheckReport& report) {
    const FavoriteReport& favorite = report.favorites[index];
    const std::vector<int>& lines = reading.favoriteSources[index].lines;
    const std::string name = favoriteName(index);
    if (lines.size() > 1) {
        report.findings.push_back(favoriteFinding(Severity::Warning, lines.back(),
                                                  lastLineWins(name + " is named", lines), {index},
                                                  lines));
    }
    // Without a name: said with the others that have none (unsetFinding).
    if (favorite.shown.empty()) return;
    if (favorite.shown == FAVORITE_REJECTED) {
        report.findings.push_back(rejectedFinding(index, reading.favoriteSources[index]));
        return;
    }
    const ModelChecks checks = lookup(asTheGameSees(favorite.shown));
    if (checks == ModelChecks::ValidOnly || checks == ModelChecks::VehicleOnly) {
        report.findings.push_back(favoriteFinding(
            Severity::Warning, favorite.line,
            name + ": " + inQuotes(favorite.shown) +
                " passes only one of the two model checks: it is listed, but selecting it "
                "creates nothing",
            {index}, {favorite.line}));
    }
}

// The favourites without a name (indexes), which the menu shows as empty lines.
Finding unsetFinding(const std::vector<int>& unset) {
    std::vector<int> numbers;
    for (const int index : unset) numbers.push_back(favoriteNumber(index));
    const bool one = unset.size() == 1;
    return favoriteFinding(Severity::Note, 0,
                           (one ? "favourite " : "favourites ") + numbersWords(numbers) +
                               (one ? " is" : " are") + " not set: the menu shows " +
                               (one ? "an empty line" : "empty lines") + " there",
                           unset, {});
}

void checkFavorites(const Reading& reading, const ModelLookup& lookup, CheckReport& report) {
    std::vector<int> unset;
    for (int index = 0; index < FAVORITE_COUNT; ++index) {
        checkFavorite(index, reading, lookup, report);
        if (report.favorites[index].shown.empty()) unset.push_back(index);
    }
    if (!unset.empty()) report.findings.push_back(unsetFinding(unset));
}

const char UTF16_FINDING[] =
    "the file is saved as UTF-16 (what an editor's \"Unicode\" save writes), which the plug-in "
    "cannot read: it finds no setting in it, so no button has a key and the menu does not "
    "open. Save it as plain text: in Notepad, File > Save As, with the encoding \"ANSI\" or "
    "\"UTF-8\"";

const char NOT_TEXT_FINDING[] =
    "the file is not text: most of its bytes are ones that no settings line holds, as in a "
    "picture or a program, so it holds no settings, and a key name the plug-in finds in it is "
    "there by chance. Rolvanta.ini is plain text, which Notepad opens: check that this is the "
    "file you meant";

// The one finding for a file whose lines are not listed, by FileKind, instead of a finding
// for every line.
constexpr const char* NOT_LISTED_FINDINGS[static_cast<int>(FileKind::Count)] = {"", UTF16_FINDING,
                                                                                NOT_TEXT_FINDING};

// Where the file is: what the plug-in reads is Rolvanta.ini in the game's folder, beside
// the plug-in file and the script host library.
void checkPlace(const SettingsText& text, CheckReport& report) {
    const FilePlace& place = text.place;
    if (place.fullPath.empty()) return;
    const std::string hidden = std::string(SETTINGS_FILE_NAME) + HIDDEN_TEXT_ENDING;
    // Windows finds a file in any letter case.
    if (sameLetters(place.name, hidden)) {
        report.findings.push_back(
            {Severity::Warning, 0,
             "this file is named " + inQuotes(place.name) + ", though Windows may show it as " +
                 SETTINGS_FILE_NAME + " (it hides the ending " + HIDDEN_TEXT_ENDING +
                 "): the plug-in reads only " + SETTINGS_FILE_NAME +
                 ", so it never reads this file. Rename it " + SETTINGS_FILE_NAME +
                 ", with file name extensions shown (Explorer: View > File name extensions)"});
    } else if (!sameLetters(place.name, SETTINGS_FILE_NAME)) {
        report.findings.push_back({Severity::Warning, 0,
                                   "the plug-in reads only " + std::string(SETTINGS_FILE_NAME) +
                                       " in the game's folder, never " + inQuotes(place.name) +
                                       ": to use these settings, name the file " +
                                       SETTINGS_FILE_NAME});
    }
    for (int i = 0; i < GAME_FOLDER_FILE_COUNT; ++i) {
        if (text.besideGameFiles[i]) continue;
        report.findings.push_back(
            {Severity::Warning, 0,
             "no " + std::string(GAME_FOLDER_FILES[i]) + " (" + GAME_FOLDER_FILE_WORDS[i] +
                 ") beside this file, in " + printable(place.folder) +
                 ": if this is the game's folder, the menu will not open; if it is not, this "
                 "is not the " +
                 SETTINGS_FILE_NAME +
                 " that the plug-in reads: check the one in "
                 "the game's folder, next to the game's executable"});
    }
}

// Findings in line order, then those about the file as a whole.
int orderOf(const Finding& finding) { return finding.line > 0 ? finding.line : INT_MAX; }

}  // namespace

std::string asTheGameSees(std::string_view name) {
    return std::string(name.substr(0, name.find('\0')));
}

const char* severityName(Severity severity) {
    switch (severity) {
        case Severity::Note: return "note";
        case Severity::Warning: return "warning";
        case Severity::Error: return "error";
    }
    return "";
}

// The plug-in file's name comes from the build (PLUGIN_FILE_NAME, CMakeLists.txt).
const char* const GAME_FOLDER_FILES[GAME_FOLDER_FILE_COUNT] = {PLUGIN_FILE_NAME,
                                                               HOST_LIBRARY_FILE_NAME};

int catalogueModelCount() {
    int count = 0;
    for (const VehicleCategory& page : vehicleCatalogue) count += page.count;
    return count;
}

ModelChecks catalogueModel(const std::string& name) {
    const std::string wanted = lowered(name);
    for (const VehicleCategory& page : vehicleCatalogue) {
        for (int i = 0; i < page.count; ++i) {
            if (lowered(page.names[i]) == wanted) return ModelChecks::Both;
        }
    }
    return ModelChecks::Neither;
}

SettingsText readSettingsText(const std::string& path) {
    if (path.empty()) throw std::runtime_error("cannot read the settings file: its name is empty");
    FileStart start = readFileStart(path, CHECKED_BYTES, path);
    SettingsText text;
    text.cut = start.bytes.size() > SETTINGS_FILE_LIMIT;
    if (text.cut) {
        const std::string_view past = std::string_view(start.bytes).substr(SETTINGS_FILE_LIMIT);
        std::string_view rest = past.substr(0, past.find('\n'));
        if (rest.ends_with('\r')) rest.remove_suffix(1);
        text.cutLineRest = rest;
        start.bytes.resize(SETTINGS_FILE_LIMIT);
    }
    text.bytes = std::move(start.bytes);
    text.place = placeOf(path);
    for (int i = 0; i < GAME_FOLDER_FILE_COUNT; ++i)
        text.besideGameFiles[i] = holdsFile(text.place.folder, GAME_FOLDER_FILES[i]);
    return text;
}

CheckReport checkSettings(const std::string& file, const SettingsText& text,
                          const ModelLookup& lookup) {
    Reading reading = readByLines(text, lookup);
    CheckReport report;
    report.file = text.place.fullPath.empty() ? file : text.place.fullPath;
    report.lines = std::move(reading.lines);
    report.findings = std::move(reading.findings);
    for (int slot = 0; slot < KEY_BINDING_COUNT; ++slot) {
        const std::vector<int>& lines = reading.bindingLines[slot];
        report.buttons[slot] = {reading.values.bindings.keys[slot], lastLine(lines)};
    }
    for (int index = 0; index < FAVORITE_COUNT; ++index) {
        const std::vector<int>& lines = reading.favoriteSources[index].lines;
        report.favorites[index] = {reading.values.favorites[index], lastLine(lines)};
    }
    checkButtons(reading, report);
    checkFavorites(reading, lookup, report);
    // UTF-16 or bytes that are not text give the reader nothing it knows: one finding says
    // so instead of one for every button left unbound, over lines of NUL bytes.
    report.kind = fileKind(text.bytes);
    if (report.kind != FileKind::Text) {
        report.lines.clear();
        report.findings = {
            {Severity::Error, 0, NOT_LISTED_FINDINGS[static_cast<int>(report.kind)]}};
    }
    checkPlace(text, report);
    std::stable_sort(report.findings.begin(), report.findings.end(),
                     [](const Finding& a, const Finding& b) { return orderOf(a) < orderOf(b); });
    return report;
}

int CheckReport::exitCode() const {
    for (const Finding& finding : findings) {
        if (finding.severity != Severity::Note) return 1;
    }
    return 0;
}

}  // namespace tool
