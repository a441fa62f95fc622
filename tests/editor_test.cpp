#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "checker/ini_check.h"
#include "editor/settings_edit.h"
#include "settings/settings.h"
#include "tests/fixture.h"
#include "tests/plugin_loader.h"

namespace {

// One edit the settings page makes: a key when `slot` is set, else a favourite.
struct Edit {
    int slot = -1;
    std::int32_t code = 0;
    int favorite = -1;
    std::string name;
};

Edit key(int slot, std::int32_t code) { return {slot, code, -1, {}}; }
Edit favorite(int index, const char* name) { return {-1, 0, index, name}; }

std::string edited(const std::string& file, const Edit& edit) {
    return edit.slot >= 0 ? editor::withKey(file, edit.slot, edit.code)
                          : editor::withFavorite(file, edit.favorite, edit.name);
}

struct EditCase {
    const char* name;
    std::string before;
    Edit edit;
    std::string after;
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

// Empty lines up to `size` bytes of file, after `head` and before `tail`.
std::string spaced(const std::string& head, std::size_t size, const std::string& tail) {
    return head + std::string(size - head.size() - tail.size(), '\n') + tail;
}

const EditCase CASES[] = {
    {"SetsAKey", "bActivate: 115\nbSelect: 13\n", key(KEY_ACTIVATE, 112),
     "bActivate: 112\nbSelect: 13\n"},
    {"KeepsWhatSurroundsTheNumber", "; keys\nbDown : +40 ; arrow down\n", key(KEY_DOWN, -98),
     "; keys\nbDown : -98 ; arrow down\n"},
    {"WritesAnUnreadableKeyLineAnew", "bBack: Backspace\n", key(KEY_BACK, 8), "bBack: 8\n"},
    {"SetsAFavourite", "Model_1_FoV=ADDER\n", favorite(0, "BMX"), "Model_1_FoV=BMX\n"},
    {"KeepsWhatSurroundsTheName", "Model_2_FoV =  AKUMA  spare\n", favorite(1, "PCJ"),
     "Model_2_FoV =  PCJ  spare\n"},
    {"NamesAFavouriteAfterAnEmptyEquals", "Model_3_FoV=\n", favorite(2, "DODO"),
     "Model_3_FoV=DODO\n"},
    {"WritesAFavouriteLineWithoutEqualsAnew", "Model_4_FoV ADDER\n", favorite(3, "BMX"),
     "Model_4_FoV=BMX\n"},
    // The last line read for a setting wins, so that is the one edited.
    {"KeyOnSeveralLines", "bBack: 1\nbBack: 2\nbBackx\n", key(KEY_BACK, 8),
     "bBack: 1\nbBack: 2\nbBack: 8\n"},
    {"FavouriteOnSeveralLines", "Model_5_FoV=ADDER\nModel_5_FoV=PCJ\n; end\n", favorite(4, "BMX"),
     "Model_5_FoV=ADDER\nModel_5_FoV=BMX\n; end\n"},
    {"AddsAMissingKey", "bActivate: 115\n", key(KEY_UP, 38), "bActivate: 115\nbUp: 38\n"},
    {"AddsAMissingFavourite", "bActivate: 115\n", favorite(14, "DODO"),
     "bActivate: 115\nModel_15_FoV=DODO\n"},
    {"AddsToAnEmptyFileInWindowsLineEnds", "", key(KEY_INTO, 45), "bInto: 45\r\n"},
    {"KeepsCrLf", "bActivate: 115\r\nbSelect: 13\r\n", key(KEY_SELECT, 32),
     "bActivate: 115\r\nbSelect: 32\r\n"},
    {"AddsInCrLf", "bActivate: 115\r\nbSelect: 13\r\n", key(KEY_UP, 38),
     "bActivate: 115\r\nbSelect: 13\r\nbUp: 38\r\n"},
    // Carriage returns alone end no line: the plug-in reads this file as one line, read
    // for bActivate.
    {"EditsACrOnlyFileAsOneLine", "bActivate: 115\rbSelect: 13\r", key(KEY_ACTIVATE, 112),
     "bActivate: 112\rbSelect: 13\r"},
    {"AddsAfterACrOnlyFile", "bActivate: 115\rbSelect: 13\r", key(KEY_SELECT, 32),
     "bActivate: 115\rbSelect: 13\r\r\nbSelect: 32\r\n"},
    {"ByteOrderMark",
     "\xEF\xBB\xBF"
     "bActivate: 115\n",
     key(KEY_ACTIVATE, 112),
     "\xEF\xBB\xBF"
     "bActivate: 112\n"},
    {"EditsALastLineWithoutLineEnd", "bSelect: 13\nModel_1_FoV=ADDER", favorite(0, "BMX"),
     "bSelect: 13\nModel_1_FoV=BMX"},
    {"AddsAfterALastLineWithoutLineEnd", "bSelect: 13\r\nbBack: 8", key(KEY_UP, 38),
     "bSelect: 13\r\nbBack: 8\r\nbUp: 38\r\n"},
    // The plug-in reads the first SETTINGS_FILE_LIMIT bytes: a line that still ends
    // within them is edited as any other.
    {"EditsTheLastLineWithinTheFileLimit",
     spaced("bActivate: 115\n", SETTINGS_FILE_LIMIT, "bBack: 8\n"), key(KEY_BACK, 9),
     spaced("bActivate: 115\n", SETTINGS_FILE_LIMIT, "bBack: 9\n")},
    // A line past SETTINGS_LINE_LIMIT: the plug-in skips the rest, which must neither
    // stay behind a new line nor move into what it reads.
    {"WritesALongLineAnewToItsEnd",
     "bBack: none" + std::string(SETTINGS_LINE_LIMIT, ' ') + "bActivate\n", key(KEY_BACK, 8),
     "bBack: 8\n"},
    {"PadsAShorterNumberOnALongLine",
     "bBack: 1000000000" + std::string(SETTINGS_LINE_LIMIT - 17, ' ') + "bActivate\n",
     key(KEY_BACK, 8), "bBack: 8" + std::string(SETTINGS_LINE_LIMIT - 8, ' ') + "bActivate\n"},
    {"PadsAShorterNumberInAFileOverTheLimit",
     spaced("bSelect: 1300000\n", SETTINGS_FILE_LIMIT, "") + "bUp: 5\n", key(KEY_SELECT, 5),
     spaced("bSelect: 5      \n", SETTINGS_FILE_LIMIT, "") + "bUp: 5\n"},
    // A line that sets more than the edited setting is left as it is, and a line added.
    {"AddsWhenTheLineNamesOtherFavourites", "Model_1_FoV Model_6_FoV=ADDER\n", favorite(0, "BMX"),
     "Model_1_FoV Model_6_FoV=ADDER\nModel_1_FoV=BMX\n"},
    {"AddsWhenAnUnreadableKeyLineNamesAFavourite", "bBack Model_1_FoV=ADDER\n", key(KEY_BACK, 8),
     "bBack Model_1_FoV=ADDER\nbBack: 8\n"},
    // An edit the plug-in would not read as made leaves the file as it is.
    {"NoLineAddedPastTheFileLimit", spaced("bActivate: 115\n", SETTINGS_FILE_LIMIT, ""),
     key(KEY_UP, 38), spaced("bActivate: 115\n", SETTINGS_FILE_LIMIT, "")},
    {"NoLongerNumberPushingALineOutOfTheRead",
     spaced("bSelect: 13\n", SETTINGS_FILE_LIMIT, "bBack: 8\n"), key(KEY_SELECT, 1300),
     spaced("bSelect: 13\n", SETTINGS_FILE_LIMIT, "bBack: 8\n")},
    // Clearing empties the last line that gives the favourite a name, and adds none: an
    // empty line would turn a favourite never named to "-" in a running game.
    {"ClearsAFavourite", "Model_3_FoV=ADDER\n", favorite(2, ""), "Model_3_FoV=\n"},
    {"ClearsWhatFollowsTheNameToo", "Model_2_FoV =  AKUMA  spare\r\n", favorite(1, ""),
     "Model_2_FoV =  \r\n"},
    {"ClearsTheLastLineThatGivesAName", "Model_3_FoV=ADDER\nModel_3_FoV=\n", favorite(2, ""),
     "Model_3_FoV=\nModel_3_FoV=\n"},
    {"NoLineAddedToClear", "bActivate: 115\n", favorite(0, ""), "bActivate: 115\n"},
    {"NoClearingWhileAnEarlierLineNamesIt", "Model_3_FoV=ADDER\nModel_3_FoV=BMX\n", favorite(2, ""),
     "Model_3_FoV=ADDER\nModel_3_FoV=BMX\n"},
    {"NoClearingALineThatNamesOthers", "Model_1_FoV Model_6_FoV=ADDER\n", favorite(0, ""),
     "Model_1_FoV Model_6_FoV=ADDER\n"},
    {"NoNameOfTwoWords", "Model_1_FoV=ADDER\n", favorite(0, "TWO WORDS"), "Model_1_FoV=ADDER\n"},
};

}  // namespace

void PrintTo(const SettingsSnapshot& reading, std::ostream* os) {
    for (const std::int32_t code : reading.bindings.keys) *os << code << ' ';
    for (const std::string& name : reading.favorites) *os << '"' << name << "\" ";
}

namespace {

class EditedFile : public test::PluginTest, public ::testing::WithParamInterface<EditCase> {
protected:
    // The plug-in's reading of `file` from a fresh start, or in the game running since the
    // last reading.
    SettingsSnapshot pluginReading(const std::string& file, bool freshStart = true) {
        writeIni(file);
        if (freshStart) test::freshPluginGlobals();
        KeyBindings bindings = KEY_BINDINGS_UNSET;
        host.runOnScriptFiber([&] { readSettings(bindings); });
        return settingsSnapshot(bindings);
    }
};

// Every case names models the game knows, so the plug-in holds the new name as written;
// a favourite cleared holds none from a fresh start, which the game refuses.
TEST_P(EditedFile, ChangesTheEditedSettingAloneAsThePluginReadsIt) {
    const EditCase& c = GetParam();
    const std::string after = edited(c.before, c.edit);
    EXPECT_EQ(after, c.after);
    if (c.after == c.before) return;
    SettingsSnapshot expected = pluginReading(c.before);
    if (c.edit.slot >= 0) {
        expected.bindings.keys[c.edit.slot] = c.edit.code;
    } else {
        expected.favorites[c.edit.favorite] = c.edit.name.empty() ? FAVORITE_REJECTED : c.edit.name;
    }
    EXPECT_EQ(pluginReading(after), expected);
}

INSTANTIATE_TEST_SUITE_P(Edits, EditedFile, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// What the page shows for an edit: whether it was made and, in the words, why not and
// what to do, or what the menu shows for a favourite cleared.
struct WordsCase {
    const char* name;
    std::string before;
    Edit edit;
    bool made;
    const char* words;  // a part of the words
};

void PrintTo(const WordsCase& c, std::ostream* os) { *os << c.name; }

// `head`, lines that each set bUp up to SETTINGS_FILE_LIMIT bytes in all, and `tail`.
std::string filledWithSettings(const std::string& head, const std::string& tail) {
    constexpr std::string_view FILLER = "bUp: 38\n";
    std::string file = head;
    while (file.size() + FILLER.size() + tail.size() <= SETTINGS_FILE_LIMIT) file += FILLER;
    return file + std::string(SETTINGS_FILE_LIMIT - file.size() - tail.size(), ' ') + tail;
}

const WordsCase WORDS_CASES[] = {
    {"MadeWithoutWords", "bSelect: 13\n", key(KEY_SELECT, 117), true, ""},
    // The last line has no line end: a longer number pushes its last digit out of the read.
    {"RoomNamesTheFewestLinesToRemove", spaced("bSelect: 13\n", SETTINGS_FILE_LIMIT, "bInto: 45"),
     key(KEY_SELECT, 117), false,
     "first 64 KiB of the file, and with this change its settings "
     "would not fit in them. Remove line 2 (it sets nothing)"},
    {"RoomNamesLinesApart", filledWithSettings("bSelect: 13\n\nbLeft: 37\n\n", "bInto: 45"),
     key(KEY_SELECT, 1300), false, "Remove lines 2 and 4 (they set nothing)"},
    {"NoRoomWithoutSettingsRemoved", filledWithSettings("bSelect: 13\n", "bInto: 45"),
     key(KEY_SELECT, 117), false, "Remove settings you do not need"},
    {"NameOfTwoWords", "Model_1_FoV=ADDER\n", favorite(0, "TWO WORDS"), false, "one word"},
    {"NameReadAsASetting", "", favorite(0, "Model_6_FoV"), false, "a setting of its own"},
    {"ClearedNameKeptUntilTheGameStartsAgain", "Model_3_FoV=ADDER\n", favorite(2, ""), true,
     "Cleared favourite 3: from the game's next start the favourites menu shows \"-\" for it; "
     "a game already running keeps ADDER until then."},
    {"ClearedWithoutAName", "Model_3_FoV=\n", favorite(2, ""), true,
     "gives favourite 3 no name: the favourites menu shows \"-\""},
    {"ClearedWithoutALine", "bActivate: 115\n", favorite(2, ""), true,
     "No line names favourite 3: the favourites menu shows an empty line"},
    {"NotClearedWhileAnEarlierLineNamesIt", "Model_3_FoV=ADDER\nModel_3_FoV=BMX\n", favorite(2, ""),
     false, "lines 1 and 2 name favourite 3"},
    {"NotClearedOnALineThatNamesOthers", "Model_1_FoV Model_6_FoV=ADDER\n", favorite(0, ""), false,
     "line 1 names other favourites too"},
    {"NotClearedWhereItsKeyStandsAfterTheName", "bUp=ADDER Model_1_FoV\n", favorite(0, ""), false,
     "line 1 names favourite 1 after the name it gives it"},
};

class EditWords : public ::testing::TestWithParam<WordsCase> {};

TEST_P(EditWords, SayWhyAnEditIsNotMadeOrWhatTheMenuShows) {
    const WordsCase& c = GetParam();
    const editor::Edited edited =
        c.edit.slot >= 0 ? editor::keyEdited(c.before, c.edit.slot, c.edit.code)
                         : editor::favoriteEdited(c.before, c.edit.favorite, c.edit.name);
    EXPECT_EQ(edited.made, c.made);
    EXPECT_EQ(edited.file, edited.made ? edited.file : c.before);
    if (*c.words == '\0') {
        EXPECT_EQ(edited.words, "");
    } else {
        EXPECT_NE(edited.words.find(c.words), std::string::npos) << edited.words;
    }
}

INSTANTIATE_TEST_SUITE_P(Edits, EditWords, ::testing::ValuesIn(WORDS_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The words for a favourite cleared, as the plug-in reads the cleared file.
TEST_F(EditedFile, ClearedFavouriteKeepsItsNameInARunningGameAndShowsRejectedAfterARestart) {
    const std::string named = "Model_3_FoV=ADDER\n";
    const std::string cleared = editor::withFavorite(named, 2, "");
    pluginReading(named);
    EXPECT_EQ(pluginReading(cleared, false).favorites[2], "ADDER");
    EXPECT_EQ(pluginReading(cleared).favorites[2], FAVORITE_REJECTED);
}

// Files past what the checker reads, edited as the page holds them: their first
// tool::CHECKED_BYTES, with the rest kept outside and put back after them. That gives the
// whole file edited, or leaves the file as it was where the whole file's edit rewrites a
// line whose end lies past the start, and says why.
struct StartCase {
    const char* name;
    std::string file;
    Edit edit;
    const char* words;  // a part of the words for the edit not made; "" when made as a whole
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

// `head` at the start, `line` across SETTINGS_FILE_LIMIT from `before` bytes ahead of it,
// then comment lines past tool::CHECKED_BYTES.
std::string pastTheRead(const std::string& head, const std::string& line, std::size_t before) {
    const std::string start = spaced(head, SETTINGS_FILE_LIMIT - before, "") + line;
    return spaced(start, tool::CHECKED_BYTES + 100, "; the end\n");
}

const std::string LONG_TAIL(SETTINGS_LINE_LIMIT + 10, 'x');

constexpr char RUNS_ON[] = "runs on past the start of this long file";

const StartCase START_CASES[] = {
    {"LongerNumber", pastTheRead("bSelect: 13\n", "", 0), key(KEY_SELECT, 117), ""},
    {"ShorterNumberPadded", pastTheRead("bSelect: 1300\n", "", 0), key(KEY_SELECT, 5), ""},
    {"UnreadableLinePadded", pastTheRead("bBack: none at all\n", "", 0), key(KEY_BACK, 8), ""},
    {"NumberInALineCutByTheRead", pastTheRead("", "bInto: 45\n", 8), key(KEY_INTO, 7), ""},
    {"ALineCutByTheReadWrittenAnew", pastTheRead("", "Model_1_FoV ADDER\n", 16), favorite(0, "BMX"),
     ""},
    {"ALineCutByTheReadEndingPastTheStart",
     pastTheRead("", "Model_1_FoV ADDER" + LONG_TAIL + "\n", 16), favorite(0, "BMX"), RUNS_ON},
    {"KeyLineEndingPastTheStart", pastTheRead("", "bBack: none" + LONG_TAIL + "\n", 11),
     key(KEY_BACK, 8), RUNS_ON},
    {"ClearedInALineEndingPastTheStart",
     pastTheRead("", "Model_1_FoV=ADDER " + LONG_TAIL + "\n", 18), favorite(0, ""), RUNS_ON},
    {"ClearedInALineEndingInTheStart", pastTheRead("Model_1_FoV=ADDER spare\n", "", 0),
     favorite(0, ""), ""},
    {"NoLineAddedPastTheRead", pastTheRead("bActivate: 115\n", "", 0), key(KEY_UP, 38),
     "Remove settings you do not need"},
};

class EditedStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(EditedStart, WithTheRestIsTheWholeFileEdited) {
    const StartCase& c = GetParam();
    ASSERT_GT(c.file.size(), tool::CHECKED_BYTES);
    const std::string start = c.file.substr(0, tool::CHECKED_BYTES);
    const std::string rest = c.file.substr(tool::CHECKED_BYTES);
    const editor::Edited editedStart =
        c.edit.slot >= 0 ? editor::keyEdited(start, c.edit.slot, c.edit.code, true)
                         : editor::favoriteEdited(start, c.edit.favorite, c.edit.name, true);
    const bool asWhole = *c.words == '\0';
    const std::string whole = edited(c.file, c.edit);
    EXPECT_EQ(editedStart.file + rest, asWhole ? whole : c.file);
    EXPECT_EQ(editedStart.made, asWhole);
    if (asWhole) {
        EXPECT_NE(whole, c.file);
    } else {
        EXPECT_NE(editedStart.words.find(c.words), std::string::npos) << editedStart.words;
    }
}

INSTANTIATE_TEST_SUITE_P(Edits, EditedStart, ::testing::ValuesIn(START_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
