// The Windows suite's runner: a game of our own that loads the plug-in file, with the
// stand-in host library beside it, and plays one scenario.
//
//   rolvanta-wine-runner PLUGIN_FILE SCENARIO
//
// Every scenario runs the script on a small fiber stack and on the simulated clock.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "host/settings_file.h"
#include "settings/settings_line.h"
#include "tests/wine/game.h"
#include "tests/wine/harness.h"

namespace wine {
namespace {

constexpr int PLANES_ENTRY = 7;
constexpr int FAVORITES_ENTRY = 9;
constexpr const char* MAIN_MENU_TITLE = "     MIRKOVA";

sim::HostOptions smallStack() {
    sim::HostOptions options;
    options.scriptStackSize = SCRIPT_STACK_SIZE;
    return options;
}

std::vector<std::string> prefix(std::vector<std::string> calls, std::size_t n) {
    calls.resize(std::min(n, calls.size()));
    return calls;
}

float slotFloat(std::uint64_t slot) {
    const std::uint32_t bits = static_cast<std::uint32_t>(slot);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string versionString(const std::vector<char>& info, const char* name) {
    char* value = nullptr;
    UINT length = 0;
    const std::string key = std::string("\\StringFileInfo\\040904b0\\") + name;
    if (!VerQueryValueA(info.data(), key.c_str(), reinterpret_cast<void**>(&value), &length))
        return "";
    return std::string(value);
}

// A version of the resource's fixed part, as "major.minor.patch.build".
std::string fixedVersion(DWORD high, DWORD low) {
    return std::to_string(HIWORD(high)) + "." + std::to_string(LOWORD(high)) + "." +
           std::to_string(HIWORD(low)) + "." + std::to_string(LOWORD(low));
}

void entryPoint(const std::filesystem::path& plugin) {
    Game game(plugin, smallStack());
    sim::Host& host = game.host;
    CHECK(!host.loaded());
    game.writeIni(STANDARD_INI);
    const HMODULE module = game.load();
    CHECK(host.scriptRegistered());
    CHECK(host.keyboardHandlerRegistered());
    CHECK(host.module() == module);
    host.runFrames(3);

    // A thread's start and end reach DllMain too; a second registration would abort
    // the stand-in host.
    HANDLE thread = CreateThread(
        nullptr, 0, [](void*) -> DWORD { return 0; }, nullptr, 0, nullptr);
    REQUIRE(thread != nullptr);
    CHECK_EQ(WaitForSingleObject(thread, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
    CloseHandle(thread);
    CHECK(host.scriptRegistered());
    CHECK(host.keyboardHandlerRegistered());

    game.unload();
    CHECK(!host.scriptRegistered());
    CHECK(!host.keyboardHandlerRegistered());
    // Neither the script nor the handler is called any more.
    host.press(VK_ACTIVATE);
    host.runFrames(10);
    CHECK_EQ(game.beeps(), 0);

    std::vector<char> info(GetFileVersionInfoSizeW(plugin.c_str(), nullptr));
    REQUIRE(!info.empty() &&
            GetFileVersionInfoW(plugin.c_str(), 0, static_cast<DWORD>(info.size()), info.data()));
    CHECK_EQ(versionString(info, "FileDescription"), PLUGIN_FILE_DESCRIPTION);
    CHECK_EQ(versionString(info, "ProductName"), "Rolvanta");
    CHECK_EQ(versionString(info, "FileVersion"), ROLVANTA_VERSION);
    CHECK_EQ(versionString(info, "ProductVersion"), ROLVANTA_VERSION);
    CHECK_EQ(versionString(info, "OriginalFilename"), "Rolvanta.asi");
    CHECK_EQ(versionString(info, "CompanyName"), "");
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    REQUIRE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length) &&
            fixed != nullptr);
    CHECK_EQ(fixedVersion(fixed->dwFileVersionMS, fixed->dwFileVersionLS), ROLVANTA_VERSION ".0");
    CHECK_EQ(fixedVersion(fixed->dwProductVersionMS, fixed->dwProductVersionLS),
             ROLVANTA_VERSION ".0");
    CHECK_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));
}

// Open, "Planes", "DODO", into: the whole road from a key press to a seated player.
void roadOfOneSpawn(const std::filesystem::path& plugin) {
    Game game(plugin, smallStack());
    sim::Host& host = game.host;
    host.world().player.heading = 300.0f;
    game.start();
    game.openMainMenuEntry(PLANES_ENTRY);
    game.tap(VK_DOWN_ARROW);
    game.tap(VK_DOWN_ARROW);
    REQUIRE(game.highlighted() == "DODO");
    host.clearCalls();
    const int beepsBefore = game.beeps();
    game.tap(VK_INTO);
    CHECK_EQ(game.beeps(), beepsBefore + 1);
    const std::vector<std::string>& expected = SEATED_SPAWN_CALLS;
    CHECK_EQ(prefix(game.callsAfterLastBeep(), expected.size()), expected);
    CHECK_EQ(game.lastCall("getPointAtOffset").arguments,
             (std::vector<std::uint64_t>{0x42, 0, 0x40a00000, 0}));
    CHECK_EQ(slotFloat(game.lastCall("setVehicleHeading").arguments[1]), 390.0f);
    CHECK_EQ(game.lastCall("seatCharacterInVehicle").arguments[2], 0x00000000ffffffffull);

    REQUIRE(host.world().vehicles.size() == 1u);
    const sim::Vehicle& dodo = host.world().vehicles[0];
    CHECK_EQ(dodo.model, "DODO");
    CHECK_EQ(dodo.heading, 390.0f);
    CHECK(dodo.driverSeated);
    CHECK(dodo.released);
    CHECK_EQ(host.world().findModel("DODO")->releases, 1);
    CHECK_EQ(game.screen().title, "     Planes");
    CHECK_EQ(game.highlighted(), "DODO");
    game.tap(VK_BACKSPACE);
    CHECK_EQ(game.screen().title, MAIN_MENU_TITLE);
    game.tap(VK_BACKSPACE);
    CHECK(!game.screen().open());
}

void favouriteSpawn(const std::filesystem::path& plugin) {
    Game game(plugin, smallStack());
    sim::Host& host = game.host;
    game.start();
    game.openMainMenuEntry(FAVORITES_ENTRY);
    std::vector<std::string> expected = {"ADDER", "DODO", "-"};
    expected.resize(15);
    CHECK_EQ(game.screen().title, "     Favorites");
    CHECK_EQ(game.screen().entries, expected);
    game.tap(VK_DOWN_ARROW);
    game.tap(VK_ENTER);
    REQUIRE(host.world().vehicles.size() == 1u);
    CHECK_EQ(host.world().vehicles[0].model, "DODO");
    CHECK(!host.world().vehicles[0].driverSeated);
    // A name the game did not know beeps, at every poll while held, and creates nothing.
    game.tap(VK_DOWN_ARROW);
    const int beepsBefore = game.beeps();
    game.tap(VK_INTO);
    CHECK(game.beeps() > beepsBefore);
    CHECK_EQ(host.world().vehicles.size(), 1u);
    CHECK_EQ(game.screen().title, "     Favorites");
}

// An editor may rename, delete or rewrite the file while the plug-in has it open.
void checkSettingsFileSharing() {
    CHECK(openSettingsFile() == nullptr);
    std::ofstream(SETTINGS_FILE_NAME, std::ios::binary) << "bActivate: 115\n";
    std::FILE* file = openSettingsFile();
    REQUIRE(file != nullptr);
    CHECK(std::ofstream(SETTINGS_FILE_NAME, std::ios::binary | std::ios::app).is_open());
    CHECK(MoveFileExA(SETTINGS_FILE_NAME, "Rolvanta.ini.bak", MOVEFILE_REPLACE_EXISTING));
    CHECK(DeleteFileA("Rolvanta.ini.bak"));
    char line[16] = {};
    CHECK_EQ(std::string(std::fgets(line, sizeof line, file) ? line : ""), "bActivate: 115\n");
    std::fclose(file);
}

void settingsEdit(const std::filesystem::path& plugin) {
    Game game(plugin, smallStack());
    sim::Host& host = game.host;
    game.start();
    game.openMainMenuEntry(FAVORITES_ENTRY);
    REQUIRE(game.screen().entries[0] == "ADDER");
    std::string edited = STANDARD_INI;
    edited.replace(edited.find("bBack: 8"), 8, "bBack: 27");
    game.writeIni(edited + "Model_1_FoV=BMX\nModel_2_FoV=NOTAMODEL\nModel_15_FoV=PCJ\n");
    host.step();
    CHECK_EQ(game.screen().entries[0], "BMX");
    CHECK_EQ(game.screen().entries[1], "-");
    CHECK_EQ(game.screen().entries[14], "PCJ");
    game.tap(VK_BACKSPACE);
    CHECK_EQ(game.screen().title, "     Favorites");
    game.tap(27);
    CHECK_EQ(game.screen().title, MAIN_MENU_TITLE);
    game.unload();
    std::remove(SETTINGS_FILE_NAME);
    checkSettingsFileSharing();
}

// Presses a key until the page under the menu changes (or 2 s pass).
bool switchPage(Game& game, std::uint32_t key) {
    const sim::MenuScreen before = game.screen();
    const std::string first = before.entries.empty() ? "" : before.entries[0];
    game.host.press(key);
    const bool switched = game.host.runUntil(
        [&] {
            const sim::MenuScreen now = game.screen();
            return !now.entries.empty() && now.entries[0] != first;
        },
        2000);
    game.host.release(key);
    return switched;
}

// A page calling its neighbour per switch would need a stack frame per press, which
// the small fiber stack would not hold.
void fiveThousandPageSwitches(const std::filesystem::path& plugin) {
    constexpr int SWITCHES = 5000;
    sim::HostOptions options = smallStack();
    options.recordCalls = false;
    options.recordFrames = false;
    Game game(plugin, options);
    game.start();
    game.openMainMenuEntry(1);
    for (int i = 0; i < SWITCHES; ++i) {
        if (!switchPage(game, i % 2 == 0 ? VK_RIGHT_ARROW : VK_LEFT_ARROW)) {
            STOP("page switch " + std::to_string(i) + " did not happen");
        }
    }
    CHECK_EQ(game.screen().title, "     Cars, Vans, Trucks A");
    game.host.runFor(200);
    game.tap(VK_BACKSPACE);
    CHECK_EQ(game.screen().title, MAIN_MENU_TITLE);
    CHECK_EQ(game.screen().active, 1);
}

// The plug-in gives up after 10,000 ms of its tick count and releases the model.
void modelThatNeverLoads(const std::filesystem::path& plugin) {
    constexpr std::uint32_t GIVE_UP_MS = 10000;
    constexpr std::uint32_t FRAME_MS = 16;
    Game game(plugin, smallStack());
    sim::Host& host = game.host;
    host.world().setLoadFrames("CARGOPLANE", sim::LOADS_NEVER);
    game.start();
    game.openMainMenuEntry(PLANES_ENTRY);
    host.clearCalls();
    game.tap(VK_ENTER);
    host.runFor(GIVE_UP_MS);
    CHECK(host.world().vehicles.empty());
    const sim::Model& model = *host.world().findModel("CARGOPLANE");
    CHECK_EQ(model.requests, 1);
    CHECK_EQ(model.releases, 1);
    const std::uint32_t waited =
        game.lastCall("releaseModel").tick - game.lastCall("requestModelLoad").tick;
    CHECK(waited >= GIVE_UP_MS && waited < GIVE_UP_MS + 2 * FRAME_MS);
    // The page is idle again and answers the next key.
    CHECK_EQ(game.screen().title, "     Planes");
    game.tap(VK_DOWN_ARROW);
    CHECK_EQ(game.screen().active, 1);
}

// A settings file no person writes, read by the plug-in file itself: a first line past
// the line's limit, whose key at its end is not read, then the settings, then a hundred
// megabytes with no line feed. The keys and favourites work as with the settings alone.
void settingsPastTheLimits(const std::filesystem::path& plugin) {
    constexpr std::uintmax_t HUNDRED_MEGABYTES = 100u << 20;
    Game game(plugin, smallStack());
    game.writeIni(std::string(SETTINGS_LINE_LIMIT, ' ') + "bSelect: 27\n" + STANDARD_INI);
    std::filesystem::resize_file(SETTINGS_FILE_NAME, HUNDRED_MEGABYTES);
    game.load();
    game.host.runFrames(2);
    game.openMainMenuEntry(FAVORITES_ENTRY);
    CHECK_EQ(game.screen().title, "     Favorites");
    CHECK_EQ(prefix(game.screen().entries, 3), (std::vector<std::string>{"ADDER", "DODO", "-"}));
    game.tap(VK_BACKSPACE);
    CHECK_EQ(game.screen().title, MAIN_MENU_TITLE);
}

struct Scenario {
    const char* name;
    void (*run)(const std::filesystem::path& plugin);
};

constexpr Scenario SCENARIOS[] = {
    {"entry-point", entryPoint},
    {"road-of-one-spawn", roadOfOneSpawn},
    {"favourite-spawn", favouriteSpawn},
    {"settings-edit", settingsEdit},
    {"five-thousand-page-switches", fiveThousandPageSwitches},
    {"model-that-never-loads", modelThatNeverLoads},
    {"settings-past-the-limits", settingsPastTheLimits},
};

int usage(const char* problem) {
    std::fprintf(
        stderr,
        "rolvanta-wine-runner: %s\nusage: rolvanta-wine-runner PLUGIN_FILE SCENARIO\nscenarios:",
        problem);
    for (const Scenario& scenario : SCENARIOS) std::fprintf(stderr, " %s", scenario.name);
    std::fprintf(stderr, "\n");
    return 2;
}

}  // namespace
}  // namespace wine

int main(int argc, char** argv) {
    using namespace wine;
    if (argc != 3) return usage("expected two arguments");
    // Made absolute before the scenario moves to a working directory of its own.
    const std::filesystem::path plugin = std::filesystem::absolute(argv[1]);
    if (!std::filesystem::is_regular_file(plugin)) {
        return usage(("no plug-in file at " + plugin.string()).c_str());
    }
    for (const Scenario& scenario : SCENARIOS) {
        if (std::strcmp(scenario.name, argv[2]) != 0) continue;
        try {
            scenario.run(plugin);
        } catch (const ScenarioStopped&) {
            std::printf("%s: stopped at the failed check above\n", scenario.name);
        }
        std::printf("%s: %d checks, %d failed\n", scenario.name, checksRun(), checksFailed());
        return checksFailed() == 0 ? 0 : 1;
    }
    return usage((std::string("no scenario named ") + argv[2]).c_str());
}
