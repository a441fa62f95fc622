/*
 * Simulates the script host with one native call at a time, held in a single static buffer.
 * nativeInit opens the call with its hash, each nativePush64 adds an argument slot, and nativeCall
 * closes it, counts and records it if asked, then fills in the answer. They must run in that
 * order, and the result must be read before the next native reuses the buffer.
 */
#include "bench/bench_host.h"

#include "harness/rolvanta_natives.h"
#include "host/hostlib.h"
#include "host/natives.h"
#include "sim/native_call.h"

namespace bench {

static constexpr std::uint64_t HASH_MODEL_NAME = harness::nativeHash("hashModelName");
static constexpr std::uint64_t IS_MODEL_VALID = harness::nativeHash("isModelValid");
static constexpr std::uint64_t IS_VEHICLE_MODEL = harness::nativeHash("isVehicleModel");
static constexpr std::uint64_t END_LINE_COUNT = harness::nativeHash("endLineCount");
static constexpr std::uint64_t GET_TEXT_LINE_HEIGHT = harness::nativeHash("getTextLineHeight");

// Not the hash of the name: hashing every name would add the host's own work to each
// read (nearly doubling the costliest), and every model check passes here whatever the hash.
static constexpr std::uint32_t FIXED_MODEL_HASH = 0x0b5e11a5;
static constexpr std::int32_t FIXED_LINE_COUNT = 1;
static constexpr float FIXED_TEXT_LINE_HEIGHT = 0.02f;
static constexpr DWORD FIXED_TICK = 1000000;

static sim::NativeCallSlots<harness::MOST_NATIVE_SLOTS> call;
// Neither target is owned: the caller keeps it alive until the matching stop, and null means off.
static std::vector<RecordedNative>* recording;
static HostCounts* counting;

void startRecording(std::vector<RecordedNative>* into) { recording = into; }
void stopRecording() { recording = nullptr; }
void startCounting(HostCounts* counts) { counting = counts; }
void stopCounting() { counting = nullptr; }

static void countHostCall() {
    if (counting != nullptr) ++counting->hostCalls;
}

static void answer() {
    unsigned long long& result = call.result[0];
    switch (call.hash) {
        // Answers through the two pointers in its argument slots, so the result is left alone.
        case QUERY_SCREEN_SIZE:
            *sim::slotAddress<std::int32_t>(call.slots[0]) = BENCH_SCREEN_WIDTH;
            *sim::slotAddress<std::int32_t>(call.slots[1]) = BENCH_SCREEN_HEIGHT;
            break;
        case END_LINE_COUNT: result = FIXED_LINE_COUNT; break;
        // The result is an integer, so assigning 0.02f without nativeSlot would store 0.
        case GET_TEXT_LINE_HEIGHT: result = nativeSlot(FIXED_TEXT_LINE_HEIGHT); break;
        case HASH_MODEL_NAME: result = FIXED_MODEL_HASH; break;
        case IS_MODEL_VALID:
        case IS_VEHICLE_MODEL: result = 1; break;
        default: break;
    }
}

}  // namespace bench

using namespace bench;

void scriptRegister(HINSTANCE, ScriptEntry) { countHostCall(); }
void scriptUnregister(ScriptEntry) { countHostCall(); }
void keyboardHandlerRegister(KeyboardHandler) { countHostCall(); }
void keyboardHandlerUnregister(KeyboardHandler) { countHostCall(); }
void scriptWait(unsigned long) { countHostCall(); }

void nativeInit(unsigned long long hash) {
    countHostCall();
    call.begin(hash);
}

void nativePush64(unsigned long long value) {
    countHostCall();
    call.push(value);
}

unsigned long long* nativeCall() {
    countHostCall();
    call.end();
    // Counted once per native, while host calls add up: a screen size query takes one init, two
    // pushes and one call, so natives grows by 1 and hostCalls by 4.
    if (counting != nullptr) ++counting->natives;
    if (recording != nullptr) {
        const auto arguments = call.arguments();
        recording->push_back({call.hash, {arguments.begin(), arguments.end()}});
    }
    answer();
    return call.result;
}

// Stands still, so no time measured by it ever passes; not counted as a host call.
DWORD GetTickCount() { return FIXED_TICK; }
// The working directory, which rolvanta-bench's main sets.
const char* simulatedFilePath(const char* name) { return name; }
