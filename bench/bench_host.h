// A host for measuring the plug-in: the host library's eight functions, the tick count
// and the game's folder at their cheapest. Natives are answered with fixed values by a switch on
// the simulated host's hashes; nothing is checked, counted or kept unless asked for; waits return
// at once.
#pragma once

#include <cstdint>
#include <vector>

#include "harness/rolvanta_natives.h"

namespace bench {

// Host calls: native calls completed, and every call of the eight.
struct HostCounts {
    std::uint64_t natives = 0;
    std::uint64_t hostCalls = 0;
};

// While set, calls are counted into it. Counting costs a memory update per call, as
// much as the rest of a call here, so the timed loops run without it.
void startCounting(HostCounts* counts);
void stopCounting();

// One native call as the plug-in made it: its hash and its argument slots.
struct RecordedNative {
    std::uint64_t hash;
    std::vector<std::uint64_t> slots;
};

// While a recording is set, every completed native call is appended to it.
void startRecording(std::vector<RecordedNative>* recording);
void stopRecording();

// The screen size the host reports, for code that stands in for the plug-in.
constexpr std::int32_t BENCH_SCREEN_WIDTH = 1920;
constexpr std::int32_t BENCH_SCREEN_HEIGHT = 1080;
constexpr std::uint64_t QUERY_SCREEN_SIZE = harness::nativeHash("queryScreenSize");

}  // namespace bench
