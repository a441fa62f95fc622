#include "fuzz/fuzz_host.h"

#include <cstdint>
#include <span>
#include <utility>

#include "host/hostlib.h"
#include "sim/fail.h"
#include "sim/natives_table.h"

namespace fuzz {

static constexpr std::uint64_t HASH_MODEL_NAME = sim::nativeHash("hashModelName");
static constexpr std::uint64_t IS_MODEL_VALID = sim::nativeHash("isModelValid");
static constexpr std::uint64_t IS_VEHICLE_MODEL = sim::nativeHash("isVehicleModel");
static constexpr unsigned long long RESULT_JUNK = 0xa5a5a5a500000000ull;
// One name in this many passes the vehicle-model check by its hash alone.
static constexpr std::uint32_t VEHICLE_MODEL_ONE_IN = 3;
static constexpr const char* VALID_MODELS[] = {"ADDER", "AKUMA", "BMX", "DODO", "PCJ", "ZENTORNO"};

static bool callOpen = false;
static std::uint64_t openHash = 0;
static std::size_t argumentCount = 0;
static std::uint64_t arguments[sim::MOST_NATIVE_SLOTS];
static unsigned long long result[3];
static std::string gameFolder;

void setGameFolder(std::string folder) { gameFolder = std::move(folder); }

static bool isValidModel(std::uint32_t hash) {
    for (const char* name : VALID_MODELS) {
        if (sim::modelNameHash(name) == hash) return true;
    }
    return false;
}

static bool isVehicleModel(std::uint32_t hash) { return hash % VEHICLE_MODEL_ONE_IN == 0; }

bool gameAcceptsName(std::string_view name) {
    // The game sees the name up to its first NUL, as the reader hands it over.
    const std::uint32_t hash = sim::modelNameHash(name.substr(0, name.find('\0')));
    return isValidModel(hash) || isVehicleModel(hash);
}

// The slots are checked against the natives' table first: a slot count, a high half or a
// null address the game would not take fails there.
static void answer() {
    sim::checkedNative(openHash, std::span(arguments, argumentCount));
    switch (openHash) {
        case HASH_MODEL_NAME:
            result[0] |= sim::modelNameHash(sim::slotAddress<const char>(arguments[0]));
            break;
        case IS_MODEL_VALID:
            result[0] |= isValidModel(static_cast<std::uint32_t>(arguments[0]));
            break;
        case IS_VEHICLE_MODEL:
            result[0] |= isVehicleModel(static_cast<std::uint32_t>(arguments[0]));
            break;
        default: sim::fail("a native the settings reader does not call");
    }
}

}  // namespace fuzz

using namespace fuzz;
using sim::fail;

void scriptRegister(HINSTANCE, ScriptEntry) { fail("scriptRegister"); }
void scriptUnregister(ScriptEntry) { fail("scriptUnregister"); }
void keyboardHandlerRegister(KeyboardHandler) { fail("keyboardHandlerRegister"); }
void keyboardHandlerUnregister(KeyboardHandler) { fail("keyboardHandlerUnregister"); }
void scriptWait(unsigned long) { fail("scriptWait inside a settings read"); }

void nativeInit(unsigned long long hash) {
    if (callOpen) fail("nativeInit while a native call is open");
    callOpen = true;
    openHash = hash;
    argumentCount = 0;
}

void nativePush64(unsigned long long value) {
    if (!callOpen) fail("nativePush64 without nativeInit");
    if (argumentCount == sim::MOST_NATIVE_SLOTS) fail("too many arguments");
    arguments[argumentCount++] = value;
}

unsigned long long* nativeCall() {
    if (!callOpen) fail("nativeCall without nativeInit");
    callOpen = false;
    // Junk in the high half: the reader must read only the low four bytes.
    result[0] = RESULT_JUNK;
    answer();
    return result;
}

DWORD GetTickCount() { return 0; }
const char* simulatedGameFolder() { return gameFolder.c_str(); }
