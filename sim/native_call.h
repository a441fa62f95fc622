// The native call a host builds from the host library's three calls: nativeInit opens it,
// nativePush64 adds an argument slot, nativeCall closes it and answers in `result`. It
// holds up to MostSlots slots. How strictly the order is checked, and the answer, are each
// host's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace sim {

template <std::size_t MostSlots>
struct NativeCallSlots {
    bool open = false;
    std::uint64_t hash = 0;
    std::size_t count = 0;
    std::uint64_t slots[MostSlots] = {};
    unsigned long long result[3] = {};

    void begin(std::uint64_t nativeHash) {
        open = true;
        hash = nativeHash;
        count = 0;
    }
    // False when every slot is taken: the value is dropped.
    bool push(std::uint64_t value) {
        if (count == MostSlots) return false;
        slots[count++] = value;
        return true;
    }
    // False when no call was open.
    bool end() {
        const bool wasOpen = open;
        open = false;
        return wasOpen;
    }
    std::span<const std::uint64_t> arguments() const { return {slots, count}; }
};

}  // namespace sim
