// What the game, the player or the disk may do to the plug-in in a long session: the
// settings file vanishing or changing under an open menu, absurd sizes, keyboard codes
// past the key table, the tick count's wrap, a key held for a minute. Nothing may
// break, and nothing may be lost or pile up. This program counts its live heap
// allocations, so that memory growth shows as a number.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>

#include "host/keyboard.h"
#include "host/settings_file.h"
#include "settings/settings.h"
#include "tests/fixture.h"
#include "tests/heap_counter.h"

namespace {

using namespace test;
using Faults = PluginTest;
namespace fs = std::filesystem;

using Slots = std::array<std::int32_t, KEY_BINDING_COUNT>;

constexpr std::size_t TEN_MEGABYTES = 10u << 20;
constexpr std::size_t HUNDRED_MEGABYTES = 100u << 20;
constexpr int PLANES_ENTRY = 7;
constexpr int FAVORITES_ENTRY = 9;
constexpr const char MAIN_TITLE[] = "     MIRKOVA";
constexpr const char FAVORITES_TITLE[] = "     Favorites";
const std::vector<std::string> STANDARD_FAVORITES = {"ADDER", "DODO", "-"};

std::vector<std::string> firstThree(const Screen& screen) {
    std::vector<std::string> entries = screen.entries;
    entries.resize(3);
    return entries;
}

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
    ASSERT_EQ(firstThree(screen()), STANDARD_FAVORITES);

    fault.apply();
    host.runFor(100);
    EXPECT_EQ(screen().title, FAVORITES_TITLE);
    EXPECT_EQ(firstThree(screen()), fault.favoritesDuring);
    EXPECT_EQ(host.lastFrame().items.size(), 32u);  // sixteen lines, text and rectangle each
    tap(VK_BACK);
    EXPECT_EQ(screen().title, fault.backClosesDuring ? MAIN_TITLE : FAVORITES_TITLE);

    fs::remove_all(SETTINGS_FILE_NAME);
    writeIni(STANDARD_INI);
    host.runFor(100);
    if (screen().title == MAIN_TITLE) tap(VK_RETURN);  // "Favorites" is still highlighted
    EXPECT_EQ(screen().title, FAVORITES_TITLE);
    EXPECT_EQ(firstThree(screen()), STANDARD_FAVORITES);
    tap(VK_BACK);
    EXPECT_EQ(screen().title, MAIN_TITLE);
    tap(VK_BACK);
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
    runOnScriptFiber([&] {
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
    runOnScriptFiber([&] {
        heap::refuse = true;
        readSettings(bindings);
        heap::refuse = false;
    });
    EXPECT_EQ(bindings.keys[KEY_SELECT], 13);
    EXPECT_EQ(bindings.keys[KEY_BACK], KEY_UNBOUND);
    EXPECT_EQ(openFileCount(), filesBefore);
}

// The longest name a line can hold goes all the way through the menu to the game and
// back.
TEST_F(Faults, AFavoriteAsLongAsALineCanHoldIsShownAndCreated) {
    const std::string key = "Model_1_FoV=";
    const std::string name(SETTINGS_LINE_LIMIT - key.size(), 'Q');
    host.world().addModel(name, sim::ModelKind::Vehicle);
    start(std::string(STANDARD_INI) + key + name + "\n");
    openMainMenuEntry(FAVORITES_ENTRY);
    ASSERT_EQ(screen().title, FAVORITES_TITLE);
    EXPECT_EQ(screen().entries[0], name);
    tap(VK_RETURN);
    ASSERT_EQ(host.world().vehicles.size(), 1u);
    EXPECT_EQ(host.world().vehicles[0].model, name);
    EXPECT_TRUE(host.world().vehicles[0].released);
}

// A zero screen size makes every position infinite or not a number; the menu still
// draws every line and answers every key, and looks right again once the size is back.
TEST_F(Faults, AZeroScreenSizeBreaksNothing) {
    host.world().screenWidth = 0;
    host.world().screenHeight = 0;
    start();
    openMainMenu();
    tap(VK_DOWN);
    tap(VK_DOWN);
    const std::vector<sim::DrawnText> texts = host.lastFrame().texts();
    ASSERT_EQ(texts.size(), 11u);
    EXPECT_EQ(texts.back().text, "Cars, Vans, Trucks D");  // the highlighted line comes last
    EXPECT_FALSE(std::isfinite(texts.back().y));
    host.world().screenWidth = 1920;
    host.world().screenHeight = 1080;
    host.runFor(50);
    EXPECT_EQ(screen().active, 2);
    for (const sim::DrawnText& text : host.lastFrame().texts()) EXPECT_TRUE(std::isfinite(text.x));
}

constexpr unsigned long FIRST_CODE_PAST_THE_TABLE = KEY_STATE_COUNT;
constexpr unsigned long LAST_SIXTEEN_BIT_CODE = 65535;

// Among them are 256 + 13 and 256 + 8, which would be select and back if a code were
// cut down to a byte.
TEST_F(Faults, KeyboardCodesPastTheTableChangeNothing) {
    start();
    openMainMenuEntry(PLANES_ENTRY);
    tap(VK_DOWN);
    const auto keysBefore = keyStates;
    const int beepsBefore = beeps();
    for (unsigned long code = FIRST_CODE_PAST_THE_TABLE; code <= LAST_SIXTEEN_BIT_CODE; ++code) {
        host.sendRaw(code, 1, 0, 0, 0, 0, 0);
    }
    host.runFor(600);
    EXPECT_EQ(std::memcmp(&keysBefore, &keyStates, sizeof keyStates), 0);
    EXPECT_EQ(beeps(), beepsBefore);
    EXPECT_TRUE(host.world().vehicles.empty());
    EXPECT_EQ(screen().title, "     Planes");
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
    host.press(VK_RETURN);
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
    host.release(VK_RETURN);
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

// One session of menus, keys and spawns, reduced to what a player notices: when each
// beep came (in ms from the first frame), the vehicles made and the last screen.
struct SessionTrace {
    std::vector<std::uint32_t> beepTimes;
    std::vector<std::string> vehicles;
    std::string title;
    int active;
    bool operator==(const SessionTrace&) const = default;
};

void PrintTo(const SessionTrace& trace, std::ostream* os) {
    *os << "beeps at";
    for (std::uint32_t time : trace.beepTimes) *os << " " << time;
    *os << "; " << trace.vehicles.size() << " vehicles; " << trace.title << " at " << trace.active;
}

constexpr std::uint32_t FAR_FROM_THE_WRAP = 1000000;

sim::HostOptions optionsStartingAt(std::uint32_t startTick) {
    return {.startTick = startTick, .recordCalls = false};
}

class TickWrap : public PluginTest, public ::testing::WithParamInterface<std::uint32_t> {
protected:
    TickWrap() : PluginTest(optionsStartingAt(GetParam())) {}

    // About 6.2 s: the main menu opens at 50 ms and settles, down is held from 1.3 s to
    // 2.3 s, a page opens at 3.6 s and select is held on it from 4.2 s to 4.9 s.
    SessionTrace runSession(std::uint32_t startTick) {
        start();
        tap(VK_F4);
        tap(VK_DOWN);
        host.press(VK_DOWN);
        host.runFor(1000);
        host.release(VK_DOWN);
        host.runFor(600);
        tap(VK_UP);
        tap(VK_RETURN);
        host.press(VK_RETURN);
        host.runFor(700);
        host.release(VK_RETURN);
        host.runFor(600);
        tap(VK_BACK);
        SessionTrace trace;
        for (const sim::Sound& sound : host.world().sounds)
            trace.beepTimes.push_back(sound.tick - startTick);
        for (const sim::Vehicle& vehicle : host.world().vehicles)
            trace.vehicles.push_back(vehicle.model);
        trace.title = screen().title;
        trace.active = screen().active;
        return trace;
    }
};

// The same session far from the wrap and with the wrap at each of its stages.
TEST_P(TickWrap, ASessionAcrossTheWrapIsTheSameAsAnyOther) {
    const SessionTrace acrossTheWrap = runSession(GetParam());
    host.reset(optionsStartingAt(FAR_FROM_THE_WRAP));
    sim::resetPluginGlobals();
    const SessionTrace farFromIt = runSession(FAR_FROM_THE_WRAP);
    EXPECT_EQ(acrossTheWrap, farFromIt);
    EXPECT_EQ(farFromIt.title, MAIN_TITLE);
    EXPECT_GE(farFromIt.vehicles.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(StartTicks, TickWrap,
                         ::testing::Values(0u - 100u,    // the main menu settles across it
                                           0u - 1870u,   // down is held, mid-settle
                                           0u - 3650u,   // the page settles across it
                                           0u - 4470u),  // select is held, mid-spawn
                         [](const auto& info) {
                             return "WrapAt" + std::to_string(0u - info.param) + "ms";
                         });

}  // namespace
