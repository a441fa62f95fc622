// The runner's side of a game session: a working directory with Rolvanta.ini in it, the
// plug-in file loaded into this process with LoadLibrary, so its DllMain registers with
// the stand-in host library through its real imports, and the key presses a player makes.
#pragma once

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "sim/host.h"
#include "sim/menu_screen.h"
#include "tests/scenario_data.h"

namespace wine {

// Virtual-key codes of the bindings in STANDARD_INI.
constexpr std::uint32_t VK_BACKSPACE = 8;
constexpr std::uint32_t VK_ENTER = 13;
constexpr std::uint32_t VK_LEFT_ARROW = 37;
constexpr std::uint32_t VK_UP_ARROW = 38;
constexpr std::uint32_t VK_RIGHT_ARROW = 39;
constexpr std::uint32_t VK_DOWN_ARROW = 40;
constexpr std::uint32_t VK_INTO = 70;       // F
constexpr std::uint32_t VK_ACTIVATE = 115;  // F4

// The script runs on a fiber this small in every scenario.
constexpr std::size_t SCRIPT_STACK_SIZE = 128 * 1024;

class Game {
public:
    Game(const std::filesystem::path& plugin, sim::HostOptions options);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    sim::Host& host = sim::host();

    void writeIni(const std::string& text);
    // LoadLibrary, then the plug-in's clock is pointed at the simulated one.
    HMODULE load();
    void unload();
    // Writes the settings, loads the plug-in and lets its script start.
    void start(const std::string& ini = STANDARD_INI);

    sim::MenuScreen screen() const { return sim::readMenu(host.lastFrame()); }
    std::string highlighted() const;
    int beeps() const { return static_cast<int>(host.world().sounds.size()); }
    // Presses a key for 50 ms, then lets every menu settle for 600 ms.
    void tap(std::uint32_t key);
    void openMainMenu() { tap(VK_ACTIVATE); }
    // From the main menu, moves down `entries` times and selects.
    void openMainMenuEntry(int entries);
    // The calls from the last beep on, as "name" or "scriptWait(ms)".
    std::vector<std::string> callsAfterLastBeep() const;
    const sim::NativeCallRecord& lastCall(const char* name) const;

private:
    std::filesystem::path plugin_;
    std::filesystem::path previousDirectory_;
    std::filesystem::path directory_;
    HMODULE module_ = nullptr;
};

}  // namespace wine
