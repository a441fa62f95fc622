/*
 * Writes a settings file, runs readSettings on it and compares the key slots and the favourites
 * that come out. The reads run on a script fiber because the reader calls game functions to check
 * the model names. The key slots belong to the record passed in, while the favourites are a global
 * that outlives a read, so a test that compares two reads has to reset it in between. Tables cover
 * the forms a line can take and the size limits; single tests cover repeated reads, the calls
 * made, long lines and the shipped sample.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <map>

#include "host/settings_file.h"
#include "settings/settings.h"
#include "tests/fixture.h"
#include "tests/plugin_loader.h"

namespace {

using Slots = std::array<std::int32_t, KEY_BINDING_COUNT>;
// The records of the table tests start from zeros, so a zero in an expected row means that no line
// set the slot, or that a line set it to 0.
constexpr Slots ZEROS = {0, 0, 0, 0, 0, 0, 0, 0};

// The slots stand in the order bActivate, bSelect, bBack, bUp, bDown, bLeft, bRight, bInto. A
// favourite missing from the map must be an empty string, which differs from "-", the mark of a
// line whose name was empty or unknown.
struct SettingsCase {
    const char* name;
    const char* ini;                       // nullptr: no settings file at all
    Slots bindings;                        // after one read into a record of zeros
    std::map<int, std::string> favorites;  // favourite number -> value; the rest stay empty
};

void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

// A file of every kind of line the reader meets, one line each.
const char EXAMPLE[] =
    "[Keys]\n"
    "bActivate: 115\n"
    "bSelect:13\n"
    "bBack=8\n"
    "bUp:0x26\n"
    "bDown : 40 ; arrow down\n"
    "Model_1_FoV=ADDER\n"
    "Model_2_FoV =  AKUMA  spare words\n"
    "Model_3_FoV=\n"
    "Model_6_FoV Model_1_FoV=BMX\n";

// In the example, "bBack=8" has no colon and sets nothing, "bUp:0x26" stops at the x and gives 0,
// and the last line sets favourites 6 and 1, so BMX replaces ADDER. A line sets at most one
// button, the first in slot order that it names: "bSelect bActivate:13" binds bActivate. The
// favourites form four such chains, each searched on its own, which is why one line can set 5, 10,
// 14 and 15 together but not 1 and 2.
const SettingsCase CASES[] = {
    {"Example",
     EXAMPLE,
     {115, 13, 0, 0, 40, 0, 0, 0},
     {{1, "BMX"}, {2, "AKUMA"}, {3, "-"}, {6, "BMX"}}},
    {"CarriageReturns",
     "bActivate: 115\r\nModel_1_FoV=ADDER\r\nbInto:70\r\n",
     {115, 0, 0, 0, 0, 0, 0, 70},
     {{1, "ADDER"}}},
    {"ByteOrderMark",
     "\xEF\xBB\xBF"
     "bActivate: 115\nbSelect: 13\n",
     {115, 13, 0, 0, 0, 0, 0, 0},
     {}},
    {"NoFinalNewline", "bSelect: 13\nModel_15_FoV=DODO", {0, 13, 0, 0, 0, 0, 0, 0}, {{15, "DODO"}}},
    {"MissingFile", nullptr, ZEROS, {}},
    {"EmptyFile", "", ZEROS, {}},
    {"KeyNameAnywhere", "xbActivatex:115\n", {115, 0, 0, 0, 0, 0, 0, 0}, {}},
    {"LetterCaseMatters", "bactivate:115\nmodel_1_fov=ADDER\n", ZEROS, {}},
    {"FirstSlotOrderWins", "bSelect bActivate:13\n", {13, 0, 0, 0, 0, 0, 0, 0}, {}},
    {"KeyNameInsideAWord", "bUpper:38\n", {0, 0, 0, 38, 0, 0, 0, 0}, {}},
    {"NamesAmongTheirOwnFirstLetters",
     "bbUp:5\nMModel_1_FoV=ADDER\nModel_1Model_2_FoV=DODO\nModel_1_FoModel_4_FoV=BMX\n",
     {0, 0, 0, 5, 0, 0, 0, 0},
     {{1, "ADDER"}, {2, "DODO"}, {4, "BMX"}}},
    {"NoValue", "bActivate:\nbSelect: none\nbBack: 2147483648\nbUp: -2147483649\n", ZEROS, {}},
    {"Extremes",
     "bActivate: -1\nbSelect: 2147483647\nbBack: -2147483648\nbUp: +7\nbDown:\t 9\n",
     {-1, 2147483647, -2147483647 - 1, 7, 9, 0, 0, 0},
     {}},
    {"LastReadableValueWins", "bBack: 1\nbBack: 2\nbBack: junk\n", {0, 0, 2, 0, 0, 0, 0, 0}, {}},
    {"SameChainFirstKeyWins", "Model_1_FoV=ADDER Model_2_FoV\n", ZEROS, {{1, "ADDER"}}},
    {"TenIsNotOne", "Model_10_FoV=BMX\n", ZEROS, {{10, "BMX"}}},
    {"FourChains",
     "Model_5_FoV Model_10_FoV Model_14_FoV Model_15_FoV=PCJ\n",
     ZEROS,
     {{5, "PCJ"}, {10, "PCJ"}, {14, "PCJ"}, {15, "PCJ"}}},
    {"NoEqualsTakesTheWholeLine", "Model_1_FoV: ADDER\n", ZEROS, {{1, "-"}}},
    {"UnknownModelBecomesDash", "Model_4_FoV=NOSUCHCAR\n", ZEROS, {{4, "-"}}},
    {"EitherCheckKeepsAName",
     "Model_7_FoV=HALFVALID\nModel_8_FoV=HALFVEHICLE\nModel_9_FoV=NEITHER\n",
     ZEROS,
     {{7, "HALFVALID"}, {8, "HALFVEHICLE"}, {9, "-"}}},
    {"CaseOfTheNameIsKept", "Model_1_FoV=adder\n", ZEROS, {{1, "adder"}}},
    {"LateEmptyValueKeepsTheName", "Model_2_FoV=AKUMA\nModel_2_FoV=\n", ZEROS, {{2, "AKUMA"}}},
};

class SettingsFile : public test::PluginTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(SettingsFile, ReadsBindingsAndFavorites) {
    const SettingsCase& c = GetParam();
    if (c.ini != nullptr) writeIni(c.ini);
    // Each of these models passes one of the two checks, which is enough for a name to be kept;
    // NEITHER is left out of the world and becomes "-".
    host.world().addModel("HALFVALID", sim::ModelKind::ValidOnly);
    host.world().addModel("HALFVEHICLE", sim::ModelKind::VehicleOnly);
    KeyBindings bindings = {{0, 0, 0, 0, 0, 0, 0, 0}};
    host.runOnScriptFiber([&] { readSettings(bindings); });
    EXPECT_EQ(Slots(std::to_array(bindings.keys)), c.bindings);
    for (int number = 1; number <= FAVORITE_COUNT; ++number) {
        auto expected = c.favorites.find(number);
        EXPECT_EQ(favoriteModels[number - 1], expected == c.favorites.end() ? "" : expected->second)
            << "favourite " << number;
    }
}

using SettingsReads = test::PluginTest;

INSTANTIATE_TEST_SUITE_P(Files, SettingsFile, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsReads, AFavoriteKeepsItsValueWhenItsLineLeavesTheFile) {
    KeyBindings bindings = KEY_BINDINGS_UNSET;
    writeIni("bSelect: 13\nModel_1_FoV=ADDER\n");
    // Both reads use the same record and the same global. The second finds no file and clears
    // nothing, so the key and the favourite stay, and a slot that no line ever set is still
    // KEY_UNBOUND.
    host.runOnScriptFiber([&] {
        readSettings(bindings);
        EXPECT_EQ(favoriteModels[0], "ADDER");
        std::remove(SETTINGS_FILE_NAME);
        readSettings(bindings);
        EXPECT_EQ(favoriteModels[0], "ADDER");
        EXPECT_EQ(bindings.keys[KEY_SELECT], 13);
        EXPECT_EQ(bindings.keys[KEY_ACTIVATE], KEY_UNBOUND);
    });
}

TEST_F(SettingsReads, EveryFavoriteLineIsValidatedWithTheGame) {
    writeIni("Model_1_FoV=ADDER\nModel_2_FoV=\n");
    KeyBindings bindings = KEY_BINDINGS_UNSET;
    host.runOnScriptFiber([&] { readSettings(bindings); });
    // ADDER passes the first check, so the second is not asked. The empty name fails the first, is
    // asked the second and ends as "-". The last wait comes from the fiber's frame, not from the
    // reader.
    const std::vector<std::string> expected = {"hashModelName",  "isModelValid",  // ADDER passes
                                               "hashModelName",  "isModelValid",
                                               "isVehicleModel", "scriptWait"};
    EXPECT_EQ(callNames(), expected);
    EXPECT_EQ(host.calls()[0].texts, std::vector<std::string>{"ADDER"});
    EXPECT_EQ(host.calls()[2].texts, std::vector<std::string>{""});
    EXPECT_EQ(favoriteModels[1], "-");
}

// Lines longer than a read chunk, and longer than any a person writes, are whole lines.
TEST_F(SettingsReads, LongLinesAcrossReadChunksAreWholeLines) {
    const std::string name(10000, 'A');
    // The second line has 5000 + 13 + 10000 = 15013 bytes, still below the line limit. The last
    // line has no newline and must be read as well.
    std::string ini = std::string(10000, ' ') + "bActivate: 115\n" + std::string(5000, 'x') +
                      " Model_1_FoV=" + name + "\nbBack: 8";
    writeIni(ini);
    host.world().addModel(name, sim::ModelKind::Vehicle);
    KeyBindings bindings = KEY_BINDINGS_UNSET;
    host.runOnScriptFiber([&] { readSettings(bindings); });
    EXPECT_EQ(bindings.keys[KEY_ACTIVATE], 115);
    EXPECT_EQ(bindings.keys[KEY_BACK], 8);
    EXPECT_EQ(favoriteModels[0], name);
}

// `length` bytes: `head`, blanks, then `tail`.
std::string padded(const std::string& head, std::size_t length, const std::string& tail) {
    // The head and tail together must not be longer than the length, or the unsigned subtraction
    // wraps round.
    return head + std::string(length - head.size() - tail.size(), ' ') + tail;
}

// `length` bytes of comment lines.
std::string filler(std::size_t length) {
    constexpr std::size_t LINE = 64;
    std::string text;
    while (text.size() + LINE < length) text += "; " + std::string(LINE - 3, '.') + "\n";
    // The loop leaves 1 to 64 bytes for this last line, provided the length is at least 1. For
    // 65521 bytes it writes 1023 lines of 64, and this line takes the other 49.
    return text + std::string(length - text.size() - 1, '.') + "\n";
}

struct LimitCase {
    const char* name;
    std::string ini;
    Slots bindings;  // after one read into a record of zeros
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

// bActivate comes before bSelect in slot order, so it takes the 13 if its whole name is within the
// limit; with one byte cut off, bSelect gets it. At the file limit, "bActivate: 115" and its
// newline fill the last 15 bytes exactly, while 10 bytes leave "bSelect: 1", which binds key 1. In
// both cases bBack lies beyond the read.
const LimitCase LIMIT_CASES[] = {
    // A line is read up to its limit; the rest of it is skipped, the next line read.
    {"KeyNameEndingOnTheLineLimit",
     padded("bSelect: 13", SETTINGS_LINE_LIMIT, "bActivate") + "\nbBack: 8\n",
     {13, 0, 8, 0, 0, 0, 0, 0}},
    {"KeyNameCutByTheLineLimit",
     padded("bSelect: 13", SETTINGS_LINE_LIMIT + 1, "bActivate") + "\nbBack: 8\n",
     {0, 13, 8, 0, 0, 0, 0, 0}},
    {"CarriageReturnAfterTheLineLimit",
     padded("bSelect: 13", SETTINGS_LINE_LIMIT, "bActivate") + "\r\nbBack: 8\n",
     {13, 0, 8, 0, 0, 0, 0, 0}},
    // The read ends at the file limit; a line it cuts is read as far as it goes.
    {"LineEndingOnTheFileLimit",
     filler(SETTINGS_FILE_LIMIT - 15) + "bActivate: 115\nbBack: 8\n",
     {115, 0, 0, 0, 0, 0, 0, 0}},
    {"LineCutByTheFileLimit",
     filler(SETTINGS_FILE_LIMIT - 10) + "bSelect: 13\nbBack: 8\n",
     {0, 1, 0, 0, 0, 0, 0, 0}},
};

class SettingsLimits : public test::PluginTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(SettingsLimits, ReadUpToTheLimits) {
    writeIni(GetParam().ini);
    KeyBindings bindings = {{0, 0, 0, 0, 0, 0, 0, 0}};
    host.runOnScriptFiber([&] { readSettings(bindings); });
    EXPECT_EQ(Slots(std::to_array(bindings.keys)), GetParam().bindings);
}

INSTANTIATE_TEST_SUITE_P(Lines, SettingsLimits, ::testing::ValuesIn(LIMIT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

std::string fileText(const char* path) {
    // Binary mode keeps the carriage returns, which the test below counts.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The players' zip ships the sample settings with CRLF line ends, as Windows editors
// write them; they must give the same bindings and favourites as the sample itself.
TEST_F(SettingsReads, TheShippedSampleReadsAsTheSample) {
    const std::string sample = fileText(SAMPLE_INI);
    const std::string shipped = fileText(SHIPPED_SAMPLE_INI);
    // The same lines, each ending in CRLF.
    std::string shippedAsLf = shipped;
    std::erase(shippedAsLf, '\r');
    ASSERT_EQ(shippedAsLf, sample);
    // One extra byte for each newline of the sample.
    ASSERT_EQ(shipped.size() - sample.size(),
              static_cast<std::size_t>(std::ranges::count(sample, '\n')));

    auto read = [&](const std::string& text) {
        writeIni(text);
        // Favourites carry over from one read to the next. Without this reset, the second text
        // could pass on values left by the first.
        test::freshPluginGlobals();
        KeyBindings bindings = KEY_BINDINGS_UNSET;
        host.runOnScriptFiber([&] { readSettings(bindings); });
        return settingsSnapshot(bindings);
    };
    const SettingsSnapshot fromSample = read(sample);
    const SettingsSnapshot fromShipped = read(shipped);
    // The sample binds every button and names fifteen models the game knows, so that
    // an equal read of the shipped file is a full one.
    EXPECT_TRUE(std::ranges::none_of(fromSample.bindings.keys,
                                     [](std::int32_t key) { return key == KEY_UNBOUND; }));
    EXPECT_TRUE(std::ranges::none_of(
        fromSample.favorites, [](const std::string& name) { return name.empty() || name == "-"; }));
    EXPECT_EQ(fromShipped, fromSample);
}

}  // namespace
