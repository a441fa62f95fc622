// The plug-in under Wine: the plug-in file itself, loaded into the test program with
// LoadLibrary, so that its DllMain registers with the stand-in host library through its
// real imports. The program's main names the file (tests/wine/main.cpp).
#include <windows.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "tests/plugin_loader.h"
#include "tests/wine/plugin_file.h"

namespace test {

constexpr char CLOCK_EXPORT[] = "simulatedTickCount";
constexpr char HOST_LIBRARY[] = "ScriptHookV.dll";

static std::filesystem::path pluginFile;

void usePluginFile(const std::filesystem::path& file) { pluginFile = file; }

const std::filesystem::path& usedPluginFile() { return pluginFile; }

// The import slot of `function` from `library` in a loaded module, or null.
static IMAGE_THUNK_DATA64* importSlot(HMODULE module, const char* library, const char* function) {
    auto* base = reinterpret_cast<BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* entry =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         entry->Name != 0; ++entry) {
        if (_stricmp(reinterpret_cast<const char*>(base + entry->Name), library) != 0) continue;
        auto* name = reinterpret_cast<const IMAGE_THUNK_DATA64*>(base + entry->OriginalFirstThunk);
        auto* slot = reinterpret_cast<IMAGE_THUNK_DATA64*>(base + entry->FirstThunk);
        for (; name->u1.AddressOfData != 0; ++name, ++slot) {
            if (IMAGE_SNAP_BY_ORDINAL64(name->u1.Ordinal)) continue;
            const auto* byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + name->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0)
                return slot;
        }
    }
    return nullptr;
}

// Points the plug-in's import of GetTickCount at the stand-in host's clock, so every tick
// the plug-in sees, on the script fiber and in the keyboard handler alike, is simulated.
static bool useSimulatedClock(HMODULE plugin) {
    const auto clock =
        reinterpret_cast<ULONGLONG>(GetProcAddress(GetModuleHandleA(HOST_LIBRARY), CLOCK_EXPORT));
    IMAGE_THUNK_DATA64* slot = importSlot(plugin, "KERNEL32.dll", "GetTickCount");
    if (clock == 0 || slot == nullptr) return false;
    DWORD protection;
    if (!VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, PAGE_READWRITE, &protection))
        return false;
    slot->u1.Function = clock;
    VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, protection, &protection);
    return true;
}

// Each LoadLibrary maps the file afresh, and no test calls its functions unloaded.
void freshPluginGlobals() {}

HINSTANCE loadPlugin() {
    const HMODULE module = LoadLibraryW(pluginFile.c_str());
    if (module == nullptr) {
        throw std::runtime_error("LoadLibrary(" + pluginFile.string() + ") failed with error " +
                                 std::to_string(GetLastError()));
    }
    if (!useSimulatedClock(module))
        throw std::runtime_error("the plug-in imports no GetTickCount from KERNEL32.dll");
    return module;
}

void unloadPlugin(HINSTANCE module) {
    if (!FreeLibrary(module)) throw std::runtime_error("FreeLibrary of the plug-in failed");
}

void runGameThread(HINSTANCE) {
    HANDLE thread = CreateThread(
        nullptr, 0, [](void*) -> DWORD { return 0; }, nullptr, 0, nullptr);
    if (thread == nullptr) throw std::runtime_error("CreateThread failed");
    const DWORD waited = WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    if (waited != WAIT_OBJECT_0) throw std::runtime_error("the game thread's end was not seen");
}

}  // namespace test
