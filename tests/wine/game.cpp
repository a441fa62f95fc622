/*
 * Plays a game session against the plug-in loaded into this process. The constructor enters a
 * working folder named after the process id and resets the shared host; start writes the settings,
 * loads the plug-in and runs the first frames. Key presses then advance simulated time, and the
 * queries read what the host recorded. Folder, current directory and host belong to the whole
 * process, so only one Game may exist at a time.
 */
#include "tests/wine/game.h"

#include <cstring>
#include <fstream>

#include "host/settings_file.h"
#include "tests/wine/harness.h"

namespace wine {

constexpr char CLOCK_EXPORT[] = "simulatedTickCount";
constexpr char HOST_LIBRARY[] = "ScriptHookV.dll";
constexpr std::uint32_t TAP_HOLD_MS = 50;
constexpr std::uint32_t SETTLE_MS = 600;

// The current directory changes here, before load uses `plugin`, so that path should be absolute.
Game::Game(const std::filesystem::path& plugin, sim::HostOptions options) : plugin_(plugin) {
    previousDirectory_ = std::filesystem::current_path();
    directory_ = std::filesystem::temp_directory_path() /
                 ("rolvanta-wine-" + std::to_string(GetCurrentProcessId()));
    std::filesystem::create_directories(directory_);
    std::filesystem::current_path(directory_);
    host.reset(options);
}

// The plug-in is unloaded before the host is reset. The folder is left before it is removed, since
// Windows does not delete a process's current directory, and the error code keeps remove_all from
// throwing out of the destructor.
Game::~Game() {
    if (module_ != nullptr) unload();
    host.reset();
    std::filesystem::current_path(previousDirectory_);
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

// Binary mode keeps line ends as given; the temporary stream closes the file by the end of the
// statement.
void Game::writeIni(const std::string& text) {
    std::ofstream(SETTINGS_FILE_NAME, std::ios::binary | std::ios::trunc) << text;
}

// Finds the plug-in's import of GetTickCount from KERNEL32.dll in its import address
// table and points it at the stand-in host's clock, so every tick the plug-in sees, on
// the script fiber and in the keyboard handler alike, is simulated time.
static bool useSimulatedClock(HMODULE plugin) {
    const auto clock =
        reinterpret_cast<ULONGLONG>(GetProcAddress(GetModuleHandleA(HOST_LIBRARY), CLOCK_EXPORT));
    if (clock == 0) return false;
    // A module handle is the address the image is loaded at, and the offsets in its headers count
    // from there.
    auto* base = reinterpret_cast<BYTE*>(plugin);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* library =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         library->Name != 0; ++library) {
        if (_stricmp(reinterpret_cast<const char*>(base + library->Name), "KERNEL32.dll") != 0)
            continue;
        // Two tables run in step: the first still holds the names after loading, the second the
        // resolved addresses, so an entry's name and its slot share an index.
        auto* name =
            reinterpret_cast<const IMAGE_THUNK_DATA64*>(base + library->OriginalFirstThunk);
        auto* slot = reinterpret_cast<IMAGE_THUNK_DATA64*>(base + library->FirstThunk);
        for (; name->u1.AddressOfData != 0; ++name, ++slot) {
            // An import by ordinal has no name to compare.
            if (IMAGE_SNAP_BY_ORDINAL64(name->u1.Ordinal)) continue;
            const auto* byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + name->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), "GetTickCount") != 0)
                continue;
            // The loaded import table may be read-only, so its page is made writable for the one
            // store and then gets its old protection back.
            DWORD protection;
            if (!VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, PAGE_READWRITE,
                                &protection)) {
                return false;
            }
            slot->u1.Function = clock;
            VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, protection, &protection);
            return true;
        }
    }
    return false;
}

// DllMain has already run when the clock is switched, so a tick read there is real time. `module_`
// is set first, so the destructor unloads the plug-in even if STOP throws.
HMODULE Game::load() {
    module_ = LoadLibraryW(plugin_.c_str());
    if (module_ == nullptr) {
        STOP("LoadLibrary(" + plugin_.string() + ") failed with error " +
             std::to_string(GetLastError()));
    }
    if (!useSimulatedClock(module_)) STOP("the plug-in imports no GetTickCount from KERNEL32.dll");
    return module_;
}

// CHECK rather than REQUIRE, because the destructor calls this and must not throw.
void Game::unload() {
    CHECK(FreeLibrary(module_));
    module_ = nullptr;
}

void Game::start(const std::string& ini) {
    writeIni(ini);
    load();
    host.runFrames(2);
}

std::string Game::highlighted() const {
    const sim::MenuScreen now = screen();
    return now.active >= 0 ? now.entries[now.active] : "";
}

void Game::tap(std::uint32_t key) {
    host.press(key);
    host.runFor(TAP_HOLD_MS);
    host.release(key);
    host.runFor(SETTLE_MS);
}

// With `entries` 2 this is four taps, F4, down, down and enter, or 4 * 650 = 2600 ms of simulated
// time.
void Game::openMainMenuEntry(int entries) {
    openMainMenu();
    for (int i = 0; i < entries; ++i) tap(VK_DOWN_ARROW);
    tap(VK_ENTER);
}

// The beep itself is left out: for a, playFrontendSound, b the answer is b. Without a beep, all
// calls are given. A zero hash marks a script wait, whose first argument is the time.
std::vector<std::string> Game::callsAfterLastBeep() const {
    std::size_t from = 0;
    for (std::size_t i = 0; i < host.calls().size(); ++i) {
        if (host.calls()[i].name == "playFrontendSound") from = i + 1;
    }
    std::vector<std::string> out;
    for (std::size_t i = from; i < host.calls().size(); ++i) {
        const sim::NativeCallRecord& call = host.calls()[i];
        out.push_back(call.hash == 0 ? "scriptWait(" + std::to_string(call.arguments[0]) + ")"
                                     : call.name);
    }
    return out;
}

const sim::NativeCallRecord& Game::lastCall(const char* name) const {
    for (auto it = host.calls().rbegin(); it != host.calls().rend(); ++it) {
        if (it->name == name) return *it;
    }
    // Static, so the reference returned for a name that was not called stays valid.
    static const sim::NativeCallRecord none{};
    return none;
}

}  // namespace wine
