#include "fuzz/fuzz_host.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/hostlib.h"

namespace fuzz {

static constexpr unsigned long long HASH_MODEL_NAME = 0xd24d37cc275948cc;
static constexpr unsigned long long IS_MODEL_VALID = 0x35b9e0803292b641;
static constexpr unsigned long long IS_VEHICLE_MODEL = 0x19aac8f07bfec53e;
static constexpr int MAX_ARGUMENTS = 8;
static constexpr int MODEL_NATIVE_ARGUMENTS = 1;  // a name, or a model hash
static constexpr unsigned long long RESULT_JUNK = 0xa5a5a5a500000000ull;
// One name in this many passes the vehicle-model check by its hash alone.
static constexpr std::uint32_t VEHICLE_MODEL_ONE_IN = 3;
static constexpr const char* VALID_MODELS[] = {"ADDER", "AKUMA", "BMX", "DODO", "PCJ", "ZENTORNO"};

static bool callOpen = false;
static unsigned long long openHash = 0;
static int argumentCount = 0;
static unsigned long long arguments[MAX_ARGUMENTS];
static unsigned long long result[3];

[[noreturn]] static void fail(const char* what) {
    std::fprintf(stderr, "fuzz host: %s\n", what);
    std::abort();
}

static std::uint32_t hashOfName(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

static bool isValidModel(std::uint32_t hash) {
    for (const char* name : VALID_MODELS) {
        if (hashOfName(name) == hash) return true;
    }
    return false;
}

static bool isVehicleModel(std::uint32_t hash) { return hash % VEHICLE_MODEL_ONE_IN == 0; }

bool gameAcceptsName(std::string_view name) {
    // The game sees the name up to its first NUL, as the reader hands it over.
    const std::uint32_t hash = hashOfName(name.substr(0, name.find('\0')));
    return isValidModel(hash) || isVehicleModel(hash);
}

static void answer() {
    if (argumentCount != MODEL_NATIVE_ARGUMENTS) fail("a model native with the wrong number of arguments");
    switch (openHash) {
        case HASH_MODEL_NAME: {
            const char* name = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(arguments[0]));
            if (name == nullptr) fail("hashModelName of a null name");
            result[0] |= hashOfName(std::string_view(name, std::strlen(name)));
            break;
        }
        case IS_MODEL_VALID:
        case IS_VEHICLE_MODEL: {
            if ((arguments[0] >> 32) != 0) fail("a model hash with bits in its high half");
            const auto hash = static_cast<std::uint32_t>(arguments[0]);
            result[0] |= openHash == IS_MODEL_VALID ? isValidModel(hash) : isVehicleModel(hash);
            break;
        }
        default:
            fail("a native the settings reader does not call");
    }
}

}  // namespace fuzz

using namespace fuzz;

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
    if (argumentCount == MAX_ARGUMENTS) fail("too many arguments");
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
