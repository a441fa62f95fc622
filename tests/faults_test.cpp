// What the game, the player or the disk may do to the plug-in in a long session: the
// settings file vanishing or changing under an open menu, absurd file sizes, memory
// running out, keyboard codes past the key table, a key held for a minute. Nothing may
// break, and nothing may be lost or pile up. This program counts its live heap
// allocations, so that memory growth shows as a number.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>

#include "host/keyboard.h"
#include "host/settings_file.h"
#include "settings/settings.h"
#include "testkit/heap_counter.h"
#include "tests/fixture.h"

namespace {

using namespace test;
using Faults = PluginTest;
namespace fs = std::filesystem;

using Slots = std::array<std::int32_t, KEY_BINDING_COUNT>;

constexpr std::size_t TEN_MEGABYTES = 10u << 20;
constexpr std::size_t HUNDRED_MEGABYTES = 100u << 20;
const std::string MAIN_TITLE = title("MIRKOVA");
const std::string FAVORITES_TITLE = title("Favorites");
const std::vector<std::string> STANDARD_FAVORITES = {"ADDER", "DODO", "-"};

void writeFile(const char* path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// What happens to Rolvanta.ini while the favourites menu is open.
struct FileFault {
    const char* name;
    void (*apply)();
    std::vector<std::string> favoritesDuring;  // the first three lines while it lasts
    bool backClosesDuring;
};

void PrintTo(const FileFault& fault, std::ostream* os) { *os << fault.name; }

const FileFault FILE_FAULTS[] = {
    {"Deleted", [] { fs::remove(SETTINGS_FILE_NAME); }, STANDARD_FAVORITES, false},
    {"Emptied", [] { writeFile(SETTINGS_FILE_NAME, ""); }, STANDARD_FAVORITES, false},
    // An editor that saves a new file and renames it over the old one.
    {"ReplacedByAnotherFile",
     [] {
         writeFile("Rolvanta.ini.new", "bBack: 9\nModel_2_FoV=PCJ\n");
         fs::rename("Rolvanta.ini.new", SETTINGS_FILE_NAME);
     },
     {"ADDER", "PCJ", "-"},
     false},
    // Caught half-written: the lines so far are applied, the cut one as it stands.
    {"TruncatedMidLine",
     [] {
         const std::string standard = STANDARD_INI;
         writeFile(SETTINGS_FILE_NAME, standard.substr(0, standard.find("DODO") + 2));
     },
     {"ADDER", "-", "-"},
     true},
    // Opening a directory succeeds on Linux and only the read fails; a root process
    // reads any file whatever its mode, so this is the unreadable file here.
    {"ReplacedByADirectory",
     [] {
         fs::remove(SETTINGS_FILE_NAME);
         fs::create_directory(SETTINGS_FILE_NAME);
     },
     STANDARD_FAVORITES, false},
    // A device that never ends: each read stops at its limit and finds no settings.
    {"ReplacedByADeviceThatNeverEnds",
     [] {
         fs::remove(SETTINGS_FILE_NAME);
         fs::create_symlink("/dev/zero", SETTINGS_FILE_NAME);
     },
     STANDARD_FAVORITES, false},
    // The settings, then a hundred megabytes without a line feed: the keys still work.
    {"GrownByAHundredMegabytesWithoutALineFeed",
     [] { fs::resize_file(SETTINGS_FILE_NAME, HUNDRED_MEGABYTES); }, STANDARD_FAVORITES, true},
};

class SettingsFileFaults : public PluginTest, public ::testing::WithParamInterface<FileFault> {};

TEST_P(SettingsFileFaults, TheOpenMenuKeepsDrawingAndRecoversWhenTheFileReturns) {
    const FileFault& fault = GetParam();
    start();
    openMainMenuEntry(FAVORITES_ENTRY);
    ASSERT_EQ(prefix(screen().entries, STANDARD_FAVORITES.size()), STANDARD_FAVORITES);

    fault.apply();
    host.runFor(100);
    EXPECT_EQ(screen().title, FAVORITES_TITLE);
    EXPECT_EQ(prefix(screen().entries, STANDARD_FAVORITES.size()), fault.favoritesDuring);
    // The title and every favourite's line, each a text and a rectangle.
    EXPECT_EQ(host.lastFrame().items.size(), 2u * (1 + FAVORITE_COUNT));
    tap(BACK_KEY);
    EXPECT_EQ(screen().title, fault.backClosesDuring ? MAIN_TITLE : FAVORITES_TITLE);

    fs::remove_all(SETTINGS_FILE_NAME);
    writeIni(STANDARD_INI);
    host.runFor(100);
    if (screen().title == MAIN_TITLE) tap(SELECT_KEY);  // "Favorites" is still highlighted
    EXPECT_EQ(screen().title, FAVORITES_TITLE);
    EXPECT_EQ(prefix(screen().entries, STANDARD_FAVORITES.size()), STANDARD_FAVORITES);
    tap(BACK_KEY);
    EXPECT_EQ(screen().title, MAIN_TITLE);
    tap(BACK_KEY);
    EXPECT_FALSE(screen().open());
    EXPECT_TRUE(host.world().vehicles.empty());
}

INSTANTIATE_TEST_SUITE_P(WhileOpen, SettingsFileFaults, ::testing::ValuesIn(FILE_FAULTS),
                         [](const auto& info) { return std::string(info.param.name); });

constexpr std::size_t FILLER_LINE_LENGTH = 80;

// A settings file that is not what a person writes, and what one read takes from it.
struct HugeFile {
    const char* name;
    void (*make)();
    Slots bindings;  // after one read into unset bindings
};

void PrintTo(const HugeFile& file, std::ostream* os) { *os << file.name; }

const Slots STANDARD_KEYS = {115, 13, 8, 38, 40, 37, 39, 70};
const Slots UNSET_KEYS = Slots(std::to_array(KEY_BINDINGS_UNSET.keys));

const HugeFile HUGE_FILES[] = {
    // The settings, then ten megabytes of comment lines and a line past the read's end.
    {"TenMegabytesOfLines",
     [] {
         std::string ini = STANDARD_INI;
         const std::string filler = "; " + std::string(FILLER_LINE_LENGTH - 3, '.') + "\n";
         while (ini.size() < TEN_MEGABYTES) ini += filler;
         writeFile(SETTINGS_FILE_NAME, ini + "bActivate: 116\n");
     },
     STANDARD_KEYS},
    // The key lines, then a hundred megabytes of NUL bytes with no line feed.
    {"AHundredMegabytesWithoutALineFeed",
     [] {
         writeFile(SETTINGS_FILE_NAME, STANDARD_INI);
         fs::resize_file(SETTINGS_FILE_NAME, HUNDRED_MEGABYTES);
     },
     STANDARD_KEYS},
    // Ten megabytes in one line: the key name at its far end is past the line's limit.
    {"ATenMegabyteLine",
     [] {
         writeFile(SETTINGS_FILE_NAME,
                   "bSelect: 13 " + std::string(TEN_MEGABYTES, 'x') + " bActivate");
     },
     {KEY_UNBOUND, 13, KEY_UNBOUND, KEY_UNBOUND, KEY_UNBOUND, KEY_UNBOUND, KEY_UNBOUND,
      KEY_UNBOUND}},
    // A device that never ends, as the settings file.
    {"AnEndlessDevice", [] { fs::create_symlink("/dev/zero", SETTINGS_FILE_NAME); }, UNSET_KEYS},
};

class HugeFiles : public PluginTest, public ::testing::WithParamInterface<HugeFile> {};

std::size_t openFileCount() {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), {}));
}

// One read takes a bounded part of the file and closes it. Its heap does not grow with
// the file: the simulated host's record of the favourites' natives is all there is.
TEST_P(HugeFiles, OneReadTakesABoundedPartAndClosesTheFile) {
    GetParam().make();
    KeyBindings bindings = KEY_BINDINGS_UNSET;
    long long peakDuringRead = 0;
    const std::size_t filesBefore = openFileCount();
    host.runOnScriptFiber([&] {
        const long long before = heap::liveBytes;
        heap::peakBytes = before;
        readSettings(bindings);
        peakDuringRead = heap::peakBytes - before;
    });
    EXPECT_EQ(Slots(std::to_array(bindings.keys)), GetParam().bindings);
    EXPECT_EQ(openFileCount(), filesBefore);
    EXPECT_LT(peakDuringRead, static_cast<long long>(SETTINGS_LINE_LIMIT));
}

INSTANTIATE_TEST_SUITE_P(Files, HugeFiles, ::testing::ValuesIn(HUGE_FILES),
                         [](const auto& info) { return std::string(info.param.name); });

// Memory that runs out while a name is stored ends that read, as a read error would:
// nothing is thrown into the game, and the file is closed.
TEST_F(Faults, MemoryRunningOutEndsTheReadQuietly) {
    writeIni("bSelect: 13\nModel_1_FoV=" + std::string(100, 'Q') + "\nbBack: 8\n");
    KeyBindings bindings = KEY_BINDINGS_UNSET;
    const std::size_t filesBefore = openFileCount();
    host.runOnScriptFiber([&] {
        heap::refuse = true;
        readSettings(bindings);
        heap::refuse = false;
    });
    EXPECT_EQ(bindings.keys[KEY_SELECT], 13);
    EXPECT_EQ(bindings.keys[KEY_BACK], KEY_UNBOUND);
    EXPECT_EQ(openFileCount(), filesBefore);
}

constexpr unsigned long FIRST_CODE_PAST_THE_TABLE = KEY_STATE_COUNT;
constexpr unsigned long LAST_SIXTEEN_BIT_CODE = 65535;
constexpr unsigned long LAST_THIRTY_TWO_BIT_CODE = 0xffffffff;

// Among them are 256 + 13 and 256 + 8, which would be select and back if a code were
// cut down to a byte, and the largest code a message can carry.
TEST_F(Faults, KeyboardCodesPastTheTableChangeNothing) {
    start();
    openMainMenuEntry(PLANES_ENTRY);
    tap(DOWN_KEY);
    const auto keysBefore = keyStates;
    const int beepsBefore = beeps();
    for (unsigned long code = FIRST_CODE_PAST_THE_TABLE; code <= LAST_SIXTEEN_BIT_CODE; ++code) {
        host.sendRaw(code, 1, 0, 0, 0, 0, 0);
    }
    host.sendRaw(LAST_THIRTY_TWO_BIT_CODE, 1, 0, 0, 0, 0, 0);
    host.runFor(600);
    EXPECT_EQ(std::memcmp(&keysBefore, &keyStates, sizeof keyStates), 0);
    EXPECT_EQ(beeps(), beepsBefore);
    EXPECT_TRUE(host.world().vehicles.empty());
    EXPECT_EQ(screen().title, title("Planes"));
    EXPECT_EQ(screen().active, 1);
}

// Select held for a minute: every completed spawn makes one vehicle, handed back to
// the game, and after the first seconds the heap holds no more than before. The
// world's list of sounds is emptied every frame; its list of vehicles grows in place,
// one block however long. Between frames the count goes up and down by the frame's
// drawing, so each second's highest count is compared.
class LongHold : public PluginTest {
protected:
    LongHold() : PluginTest({.recordCalls = false, .recordFrames = false}) {}
    int takeBeeps() {
        const int heard = beeps();
        host.world().sounds.clear();
        host.world().sounds.shrink_to_fit();
        return heard;
    }
};

constexpr int HOLD_SECONDS = 60;
constexpr int WARM_UP_SECONDS = 5;
constexpr int FRAMES_PER_SECOND = 1000 / 16;
// A spawn waits 50 ms and 100 ms, each ended by a frame, and the menu polls once
// between spawns: from 150 ms to 150 ms plus three frames.
constexpr std::size_t FEWEST_SPAWNS = HOLD_SECONDS * 1000 / (150 + 3 * 16);
constexpr std::size_t MOST_SPAWNS = HOLD_SECONDS * 1000 / 150 + 1;

TEST_F(LongHold, SelectHeldForAMinuteMakesOneVehiclePerSpawnAndMemoryStaysFlat) {
    start();
    openMainMenuEntry(FAVORITES_ENTRY);
    takeBeeps();
    int selectBeeps = 0;
    // The most blocks and bytes seen between two frames, by second, the vehicle list's
    // block left out; kept without allocating.
    std::array<long long, HOLD_SECONDS + 1> blocks{};
    std::array<long long, HOLD_SECONDS + 1> bytes{};
    host.press(SELECT_KEY);
    for (int second = 1; second <= HOLD_SECONDS; ++second) {
        for (int frame = 0; frame < FRAMES_PER_SECOND; ++frame) {
            host.step();
            selectBeeps += takeBeeps();
            const long long vehicleList =
                static_cast<long long>(malloc_usable_size(host.world().vehicles.data()));
            blocks[second] = std::max<long long>(blocks[second], heap::liveBlocks);
            bytes[second] = std::max<long long>(bytes[second], heap::liveBytes - vehicleList);
        }
    }
    for (int second = WARM_UP_SECONDS + 1; second <= HOLD_SECONDS; ++second) {
        EXPECT_EQ(blocks[second], blocks[WARM_UP_SECONDS]) << "after " << second << " s";
        EXPECT_EQ(bytes[second], bytes[WARM_UP_SECONDS]) << "after " << second << " s";
    }
    host.release(SELECT_KEY);
    host.runFor(600);
    selectBeeps += takeBeeps();

    const std::vector<sim::Vehicle>& vehicles = host.world().vehicles;
    EXPECT_EQ(vehicles.size(), static_cast<std::size_t>(selectBeeps));
    EXPECT_GE(vehicles.size(), FEWEST_SPAWNS);
    EXPECT_LE(vehicles.size(), MOST_SPAWNS);
    for (const sim::Vehicle& vehicle : vehicles) {
        EXPECT_EQ(vehicle.model, "ADDER");
        EXPECT_TRUE(vehicle.released);
    }
    const sim::Model& adder = *host.world().findModel("ADDER");
    EXPECT_EQ(adder.requests, selectBeeps);
    EXPECT_EQ(adder.releases, selectBeeps);
    EXPECT_EQ(screen().title, FAVORITES_TITLE);
}

}  // namespace
