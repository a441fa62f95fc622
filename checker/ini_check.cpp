#include "checker/ini_check.h"

#include "checker/line_reading.h"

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
    for (const CataloguePage& page : vehicleCatalogue) count += page.count;
    return count;
}

ModelChecks catalogueModel(const std::string& name) {
    const std::string wanted = lowered(name);
    for (const CataloguePage& page : vehicleCatalogue) {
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
