#include "fuzz/fuzz_host.h"

#include <cstdint>
#include <utility>

#include "harness/rolvanta_natives.h"
#include "host/hostlib.h"
#include "sim/fail.h"
#include "sim/native_call.h"

namespace fuzz {

static constexpr std::uint64_t HASH_MODEL_NAME = harness::nativeHash("hashModelName");
static constexpr std::uint64_t IS_MODEL_VALID = harness::nativeHash("isModelValid");
static constexpr std::uint64_t IS_VEHICLE_MODEL = harness::nativeHash("isVehicleModel");
static constexpr unsigned long long RESULT_JUNK = 0xa5a5a5a500000000ull;
// One name in this many passes the vehicle-model check by its hash alone.
static constexpr std::uint32_t VEHICLE_MODEL_ONE_IN = 3;
static constexpr const char* VALID_MODELS[] = {"ADDER", "AKUMA", "BMX", "DODO", "PCJ", "ZENTORNO"};

static sim::NativeCallSlots<harness::MOST_NATIVE_SLOTS> call;
static std::string gameFolder;
static std::vector<NativeRecord>* recording;

void setGameFolder(std::string folder) { gameFolder = std::move(folder); }
void startRecording(std::vector<NativeRecord>* into) { recording = into; }
void stopRecording() { recording = nullptr; }

static void record() {
    const auto arguments = call.arguments();
    NativeRecord native{call.hash, {arguments.begin(), arguments.end()}, {}};
    if (call.hash == HASH_MODEL_NAME && !native.slots.empty()) {
        native.name = sim::slotAddress<const char>(native.slots[0]);
        native.slots[0] = 0;
    }
    recording->push_back(std::move(native));
}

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
    sim::checkedNative(harness::NATIVES, call.hash, call.arguments());
    unsigned long long& result = call.result[0];
    switch (call.hash) {
        case HASH_MODEL_NAME:
            result |= sim::modelNameHash(sim::slotAddress<const char>(call.slots[0]));
            break;
        case IS_MODEL_VALID:
            result |= isValidModel(static_cast<std::uint32_t>(call.slots[0]));
            break;
        case IS_VEHICLE_MODEL:
            result |= isVehicleModel(static_cast<std::uint32_t>(call.slots[0]));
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
    if (call.open) fail("nativeInit while a native call is open");
    call.begin(hash);
}

void nativePush64(unsigned long long value) {
    if (!call.open) fail("nativePush64 without nativeInit");
    if (!call.push(value)) fail("too many arguments");
}

unsigned long long* nativeCall() {
    if (!call.end()) fail("nativeCall without nativeInit");
    // Junk in the high half: the reader must read only the low four bytes.
    call.result[0] = RESULT_JUNK;
    answer();
    if (recording != nullptr) record();
    return call.result;
}

DWORD GetTickCount() { return 0; }
const char* simulatedFilePath(const char* name) {
    static std::string path;
    path = gameFolder + "/" + name;
    return path.c_str();
}
