// What the settings checker says of a settings file, held against what the plug-in does
// with it: for buttons that share a key, which of them a press of the key is in each menu;
// for a file the plug-in cannot use as it stands (saved as UTF-16, lines ended by a
// carriage return alone, a line cut by the read limit, another name than Rolvanta.ini),
// which key opens the menu. The checker runs here as it does in rolvanta-check.exe and in
// rolvanta-sim check, on both builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "checker/ini_check.h"
#include "checker/shared_keys.h"
#include "host/settings_file.h"
#include "menu/categories.h"
#include "tests/fixture.h"
#include "vehicles/catalogue.h"

namespace {

using namespace test;

// The standard keys, with the first favourite one the game knows.
const std::string STANDARD_KEYS[KEY_BINDING_COUNT] = {
    "bActivate: 115", "bSelect: 13", "bBack: 8",   "bUp: 38",
    "bDown: 40",      "bLeft: 37",   "bRight: 39", "bInto: 70",
};
constexpr std::uint32_t STANDARD_CODES[KEY_BINDING_COUNT] = {
    ACTIVATE_KEY, SELECT_KEY, BACK_KEY, UP_KEY, DOWN_KEY, LEFT_KEY, RIGHT_KEY, INTO_KEY,
};

// The standard settings with `buttons` bound to `code` instead.
std::string settingsSharing(const std::vector<KeySlot>& buttons, std::uint32_t code) {
    std::string ini;
    for (int slot = 0; slot < KEY_BINDING_COUNT; ++slot) {
        const bool shared = std::find(buttons.begin(), buttons.end(), slot) != buttons.end();
        ini += shared ? std::string(KEY_BINDING_NAMES[slot]) + ": " + std::to_string(code)
                      : STANDARD_KEYS[slot];
        ini += "\n";
    }
    return ini + "Model_1_FoV=ADDER\n";
}

tool::CheckReport checkFile(const std::string& name) {
    return tool::checkSettings(name, tool::readSettingsText(name));
}

bool saysSomewhere(const tool::CheckReport& report, const std::string& phrase) {
    return std::any_of(report.findings.begin(), report.findings.end(), [&](const tool::Finding& f) {
        return f.message.find(phrase) != std::string::npos;
    });
}

std::string findingsOf(const tool::CheckReport& report) {
    std::string out;
    for (const tool::Finding& finding : report.findings) out += finding.message + "\n";
    return out;
}

struct SharedKeyCase {
    const char* name;
    std::vector<KeySlot> buttons;  // bound to one key
    std::uint32_t code;
    bool leavesAMenuOpen;
    std::vector<std::string> phrases;  // in the checker's finding
    // The finding's: an error when a menu cannot be closed, a note when each button acts
    // wherever it is read.
    tool::Severity severity = tool::Severity::Warning;
};

void PrintTo(const SharedKeyCase& c, std::ostream* os) { *os << c.name; }

const int ENTRY_COUNT = static_cast<int>(MAIN_MENU_ENTRIES.size());

class SharedKeys : public PluginTest, public ::testing::WithParamInterface<SharedKeyCase> {
protected:
    bool shared(KeySlot button) const {
        const auto& buttons = GetParam().buttons;
        return std::find(buttons.begin(), buttons.end(), button) != buttons.end();
    }
    std::uint32_t keyOf(KeySlot button) const {
        return shared(button) ? GetParam().code : STANDARD_CODES[button];
    }

    // From a fresh start to `place`, on keys that the case leaves alone, or on the shared
    // key where it is the only button that place reads for it.
    void goTo(int place) {
        if (place == tool::NO_MENU) return;
        tap(keyOf(KEY_ACTIVATE));
        ASSERT_EQ(screen().title, title("MIRKOVA"));
        if (place == tool::MAIN_MENU) return;
        const int entry = place == tool::CATALOGUE_PAGE ? BIKES_ENTRY
                          : place == tool::NO_SEAT_PAGE ? TRAILERS_ENTRY
                                                        : FAVORITES_ENTRY;
        // Down from the top, or up round the end, on whichever the case leaves alone (on up
        // when it shares a key with down).
        const bool down = !shared(KEY_DOWN) && (shared(KEY_UP) || entry <= ENTRY_COUNT / 2);
        const int moves = down ? entry : (ENTRY_COUNT - entry) % ENTRY_COUNT;
        for (int i = 0; i < moves; ++i) tap(keyOf(down ? KEY_DOWN : KEY_UP));
        ASSERT_EQ(screen().active, entry);
        tap(keyOf(KEY_SELECT));
        const int page = firstPageOf(entry);
        ASSERT_EQ(screen().title,
                  entry == FAVORITES_ENTRY ? title("Favorites") : vehicleCatalogue[page].caption);
    }

    // The button a tap of `key` acted on in the menu shown (or with none open), or
    // NO_BUTTON; `reopened` when the main menu closed and opened again.
    int buttonOfATap(std::uint32_t key, bool& reopened) {
        const Screen before = screen();
        const std::size_t vehicles = host.world().vehicles.size();
        // Whether a frame drew nothing, which in the main menu only its closing does, and
        // the first menu drawn otherwise than before.
        bool closed = false;
        Screen changed;
        const auto watch = [&] {
            const Screen now = screen();
            closed = closed || !now.open();
            const bool other = now.title != before.title || now.entries != before.entries ||
                               now.active != before.active;
            if (now.open() && other && !changed.open()) changed = now;
            return false;
        };
        host.press(key);
        host.runUntil(watch, 50);
        host.release(key);
        host.runUntil(watch, 600);
        const bool inMainMenu = before.title == title("MIRKOVA");
        reopened = inMainMenu && closed && screen().open();
        if (host.world().vehicles.size() > vehicles)
            return host.world().vehicles.back().driverSeated ? KEY_INTO : KEY_SELECT;
        if (!before.open()) return screen().open() ? KEY_ACTIVATE : NO_BUTTON;
        if (inMainMenu && closed) return KEY_BACK;
        if (!changed.open()) return NO_BUTTON;
        if (inMainMenu) return changed.title != before.title ? KEY_SELECT : moveOf(before, changed);
        if (changed.title == title("MIRKOVA")) return KEY_BACK;
        if (changed.entries == before.entries) return moveOf(before, changed);
        // Another page: the next one or the one before.
        const int page = pageOf(before);
        if (changed.entries[0] == firstNameOf(page + 1)) return KEY_RIGHT;
        if (changed.entries[0] == firstNameOf(page - 1)) return KEY_LEFT;
        return NO_BUTTON;
    }

    static int moveOf(const Screen& before, const Screen& after) {
        const int count = static_cast<int>(before.entries.size());
        const int moved = (after.active - before.active + count) % count;
        return moved == 1 ? KEY_DOWN : moved == count - 1 ? KEY_UP : NO_BUTTON;
    }
    static std::string firstNameOf(int page) {
        return vehicleCatalogue[(page + CATALOGUE_PAGE_COUNT) % CATALOGUE_PAGE_COUNT].names[0];
    }
    static int pageOf(const Screen& screen) {
        for (int page = 0; page < CATALOGUE_PAGE_COUNT; ++page) {
            if (!screen.entries.empty() && screen.entries[0] == firstNameOf(page)) return page;
        }
        return -1;
    }
};

const char* buttonName(int button) {
    return button == NO_BUTTON ? "no button" : KEY_BINDING_NAMES[button];
}

// In every place where a press lands, the button the checker names is the one the plug-in
// acts on; the checker's error for a key that leaves a menu open holds when the plug-in
// leaves one open.
TEST_P(SharedKeys, TheCheckerSaysWhichButtonEachMenuActsOn) {
    const SharedKeyCase& c = GetParam();
    writeIni(settingsSharing(c.buttons, c.code));
    const tool::CheckReport report = checkFile(SETTINGS_FILE_NAME);
    ASSERT_EQ(report.sharedKeys.size(), 1u) << findingsOf(report);
    const tool::SharedKey& key = report.sharedKeys[0];
    EXPECT_EQ(key.code, static_cast<std::int32_t>(c.code));
    EXPECT_EQ(tool::leavesAMenuOpen(key), c.leavesAMenuOpen);
    const auto finding =
        std::find_if(report.findings.begin(), report.findings.end(), [](const tool::Finding& f) {
            return f.message.find(" share the key ") != std::string::npos;
        });
    ASSERT_NE(finding, report.findings.end());
    EXPECT_EQ(finding->severity, c.leavesAMenuOpen ? tool::Severity::Error : c.severity)
        << finding->message;
    for (const std::string& phrase : c.phrases)
        EXPECT_TRUE(saysSomewhere(report, phrase)) << phrase << "\n" << findingsOf(report);

    bool leftOpen = false;
    for (int place = 0; place < tool::MENU_PLACE_COUNT; ++place) {
        SCOPED_TRACE(tool::MENU_PLACE_WORDS[place]);
        load();
        host.runFrames(2);
        goTo(place);
        bool reopened = false;
        const int acted = buttonOfATap(c.code, reopened);
        EXPECT_STREQ(buttonName(acted), buttonName(key.actsIn[place]));
        const auto& order = tool::buttonOrderOf(place);
        if (shared(KEY_BACK) && std::find(order.begin(), order.end(), KEY_BACK) != order.end())
            leftOpen = leftOpen || acted != KEY_BACK || reopened;
        unload();
        resetHost({.scriptStackSize = SCRIPT_STACK_SIZE});
    }
    EXPECT_EQ(leftOpen, c.leavesAMenuOpen);
}

INSTANTIATE_TEST_SUITE_P(
    Checker, SharedKeys,
    ::testing::Values(
        SharedKeyCase{"SelectAndBack",
                      {KEY_SELECT, KEY_BACK},
                      SELECT_KEY,
                      true,
                      {"a press is bSelect (opens a group, creates a vehicle) in every menu and "
                       "bBack (closes a menu) never, so no menu can be closed"}},
        SharedKeyCase{"SelectAndInto",
                      {KEY_SELECT, KEY_INTO},
                      SELECT_KEY,
                      false,
                      {"bInto (creates a vehicle and seats you) never"}},
        SharedKeyCase{"ActivateAndBack",
                      {KEY_ACTIVATE, KEY_BACK},
                      BACK_KEY,
                      true,
                      {"bActivate (opens the main menu) with no menu open and bBack (closes a "
                       "menu) in every menu",
                       "so the main menu, which a press closes, opens again at once and cannot be "
                       "closed"}},
        SharedKeyCase{"ActivateAndSelect",
                      {KEY_ACTIVATE, KEY_SELECT},
                      SELECT_KEY,
                      false,
                      {"bActivate (opens the main menu) with no menu open and bSelect (opens a "
                       "group, creates a vehicle) in every menu"},
                      tool::Severity::Note},
        SharedKeyCase{"BackAndInto",
                      {KEY_BACK, KEY_INTO},
                      INTO_KEY,
                      true,
                      {"bBack (closes a menu) in the main menu and on the \"Trailers\" page",
                       "bInto (creates a vehicle and seats you) on the catalogue pages other than "
                       "\"Trailers\" and in \"Favorites\"",
                       "so the catalogue pages other than \"Trailers\" and \"Favorites\" cannot be "
                       "closed"}},
        SharedKeyCase{"UpAndDown",
                      {KEY_UP, KEY_DOWN},
                      UP_KEY,
                      false,
                      {"bUp (moves up) in every menu and bDown (moves down) never"}},
        SharedKeyCase{"BackAndUp",
                      {KEY_BACK, KEY_UP},
                      BACK_KEY,
                      false,
                      {"bBack (closes a menu) in every menu and bUp (moves up) never"}},
        SharedKeyCase{"LeftAndRight",
                      {KEY_LEFT, KEY_RIGHT},
                      LEFT_KEY,
                      false,
                      {"bLeft (previous catalogue page) never and bRight (next catalogue page) "
                       "on the catalogue pages"}},
        SharedKeyCase{"IntoAndDown",
                      {KEY_DOWN, KEY_INTO},
                      INTO_KEY,
                      false,
                      {"bDown (moves down) in the main menu and on the \"Trailers\" page"}},
        SharedKeyCase{"ActivateAndLeft",
                      {KEY_ACTIVATE, KEY_LEFT},
                      LEFT_KEY,
                      false,
                      {"bActivate (opens the main menu) with no menu open and bLeft (previous "
                       "catalogue page) on the catalogue pages"},
                      tool::Severity::Note}),
    [](const auto& info) { return std::string(info.param.name); });

// A file the plug-in cannot use as it stands: the checker's word on which key opens the
// menu is what the plug-in does.
struct FileCase {
    const char* name;
    std::string fileName;
    std::string bytes;
    std::vector<std::uint32_t> opens;        // keys that open the menu
    std::vector<std::uint32_t> doesNotOpen;  // keys that do not
    std::string phrase;                      // in the checker's findings
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

// Each character of `text` followed by a NUL byte, after a byte order mark: what a Windows
// editor's "Unicode" save writes.
std::string utf16(const std::string& text, bool byteOrderMark) {
    std::string out = byteOrderMark ? "\xFF\xFE" : "";
    for (const char c : text) out += std::string(1, c) + '\0';
    return out;
}

// Comment lines up to the plug-in's read limit less `keep` bytes.
std::string fillerUpTo(std::size_t keep) {
    std::string text;
    const std::string line = "; " + std::string(60, '.') + "\n";
    while (text.size() + line.size() <= SETTINGS_FILE_LIMIT - keep) text += line;
    return text + std::string(SETTINGS_FILE_LIMIT - keep - text.size() - 1, ';') + "\n";
}

class FileSituations : public PluginTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(FileSituations, TheCheckerSaysWhatThePluginReads) {
    const FileCase& c = GetParam();
    std::ofstream(c.fileName, std::ios::binary) << c.bytes;
    const tool::CheckReport report = checkFile(c.fileName);
    EXPECT_TRUE(saysSomewhere(report, c.phrase)) << c.phrase << "\n" << findingsOf(report);
    // The checker's word: the file's activate key, unless it says the plug-in reads another
    // file.
    const bool read = c.fileName == SETTINGS_FILE_NAME;
    const tool::ButtonReport& activate = report.buttons[KEY_ACTIVATE];
    for (const std::uint32_t key : c.opens)
        EXPECT_TRUE(read && activate.line != 0 && activate.code == static_cast<std::int32_t>(key))
            << key;
    for (const std::uint32_t key : c.doesNotOpen)
        EXPECT_FALSE(read && activate.line != 0 && activate.code == static_cast<std::int32_t>(key))
            << key;

    load();
    host.runFrames(2);
    for (const std::uint32_t key : c.opens) {
        tap(key);
        EXPECT_TRUE(screen().open()) << key;
        unload();
        resetHost({.scriptStackSize = SCRIPT_STACK_SIZE});
        load();
        host.runFrames(2);
    }
    for (const std::uint32_t key : c.doesNotOpen) {
        tap(key);
        EXPECT_FALSE(screen().open()) << key;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Checker, FileSituations,
    ::testing::Values(
        FileCase{"SavedAsUtf16",
                 SETTINGS_FILE_NAME,
                 utf16(STANDARD_INI, true),
                 {},
                 {ACTIVATE_KEY},
                 "the file is saved as UTF-16"},
        FileCase{"SavedAsUtf16WithoutAByteOrderMark",
                 SETTINGS_FILE_NAME,
                 utf16(STANDARD_INI, false),
                 {},
                 {ACTIVATE_KEY},
                 "the file is saved as UTF-16"},
        FileCase{
            "LinesEndedByACarriageReturnAlone",
            SETTINGS_FILE_NAME,
            "bSelect: 13\rbActivate: 115\rbBack: 8\r",
            {SELECT_KEY},  // bActivate, first in the order of key names, takes the first number
            {ACTIVATE_KEY, BACK_KEY},
            "the plug-in ends a line only at a line feed (LF)"},
        FileCase{"ALineCutByTheReadLimit",
                 SETTINGS_FILE_NAME,
                 fillerUpTo(std::string("bActivate: 11").size()) + "bActivate: 115\n",
                 {11},
                 {ACTIVATE_KEY},
                 "it reads 'bActivate: 11', where the file goes on '5'"},
        FileCase{"NamedWithAHiddenTxt",
                 std::string(SETTINGS_FILE_NAME) + ".txt",
                 STANDARD_INI,
                 {},
                 {ACTIVATE_KEY},
                 "the plug-in reads only Rolvanta.ini, so it never reads this file"},
        FileCase{"ACopy",
                 "Rolvanta - Copy.ini",
                 STANDARD_INI,
                 {},
                 {ACTIVATE_KEY},
                 "the plug-in reads only Rolvanta.ini in the game's folder, never 'Rolvanta - "
                 "Copy.ini'"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
