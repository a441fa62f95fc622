// The game functions the simulated world answers: hash, name, and the kind of each
// argument slot, written down from the game's side so a wrong hash or a wrong slot
// count in the plug-in shows as a failure rather than being answered.
#pragma once

#include <cstdint>
#include <string_view>

namespace sim {

// Argument kinds, one letter per slot: i 32-bit integer, f 32-bit float, s address of a
// NUL-terminated string, p address of a 32-bit integer.
struct NativeInfo {
    std::uint64_t hash;
    const char* name;
    const char* arguments;
};

const NativeInfo* findNative(std::uint64_t hash);
const NativeInfo* findNative(std::string_view name);

}  // namespace sim
