// A plug-in's natives as the simulated host knows them: hash, name and the kind of each
// argument slot, written down from the game's side so a wrong hash or a wrong slot count
// in the plug-in shows as a failure rather than being answered, and the world's answer to
// each. Every plug-in brings its own table (Rolvanta's is harness/rolvanta_natives.h); the
// host, the settings fuzzer's host and the bench's host check calls against it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "host/hostlib.h"

namespace sim {

// Argument kinds, one letter per slot: i 32-bit integer, f 32-bit float, s address of a
// NUL-terminated string, p address of a 32-bit integer.
struct NativeInfo {
    std::uint64_t hash;
    const char* name;
    const char* arguments;
};

// The address an argument slot of kind s or p holds.
template <typename T>
T* slotAddress(std::uint64_t slot) {
    return reinterpret_cast<T*>(static_cast<std::uintptr_t>(slot));
}

// One native call as its answer reads it: the argument slots decoded by kind.
struct NativeCall {
    std::span<const std::uint64_t> slots;
    std::uint64_t frame;
    std::uint32_t tick;

    std::int32_t integer(std::size_t i) const {
        return static_cast<std::int32_t>(slots[i] & 0xffffffffu);
    }
    float real(std::size_t i) const { return slotFloat(slots[i]); }
    const char* text(std::size_t i) const { return slotAddress<const char>(slots[i]); }
    std::int32_t* integerAt(std::size_t i) const { return slotAddress<std::int32_t>(slots[i]); }
};

class World;

// What the world does for one native: keeps something of it, answers it with a value, or
// both. A native without one is answered with junk alone.
struct NativeAnswer {
    std::uint64_t hash;
    void (*answer)(World& world, const NativeCall& call);
};

// The natives a plug-in calls and the answers to them, which the host is given.
struct NativeSet {
    std::span<const NativeInfo> natives;
    std::span<const NativeAnswer> answers;
};

// The hash of the native of this name in `table`, looked up while compiling: a name the
// table does not hold is a compile error, and a switch on hashes costs what it did with
// literals.
consteval std::uint64_t nativeHash(std::span<const NativeInfo> table, std::string_view name) {
    for (const NativeInfo& native : table) {
        if (name == native.name) return native.hash;
    }
    throw "no native of this name";
}

// The most argument slots a native of `table` takes: what a host that keeps them in a
// fixed array must hold.
consteval std::size_t mostNativeSlots(std::span<const NativeInfo> table) {
    std::size_t most = 0;
    for (const NativeInfo& native : table) {
        most = std::max(most, std::string_view(native.arguments).size());
    }
    return most;
}

const NativeInfo* findNative(std::span<const NativeInfo> table, std::uint64_t hash);

// Fails unless the slots fit `native`: as many slots as it takes, no bits in the high half
// of an integer or a float, no null address.
void checkSlots(const NativeInfo& native, std::span<const std::uint64_t> slots);

// The native of `table` a call addresses, once its slots fit it; a hash the table does not
// hold fails too.
const NativeInfo& checkedNative(std::span<const NativeInfo> table, std::uint64_t hash,
                                std::span<const std::uint64_t> slots);

// What the game's model-name hash answers: FNV-1a over the lower-cased name, as the game's
// hash does not care about letter case.
std::uint32_t modelNameHash(std::string_view name);

}  // namespace sim
