/*
 * Looks natives up by hash in a plug-in's table and holds each call's slots against the kinds
 * written there; a mismatch ends in fail, so callers go on only with slots that fit. It also
 * computes the hash of model names.
 */
#include "sim/natives_table.h"

#include <cstring>

#include "sim/fail.h"

namespace sim {

static constexpr std::uint32_t FNV_OFFSET_BASIS = 2166136261u;
static constexpr std::uint32_t FNV_PRIME = 16777619u;

// The result points into the table's own storage; the first match wins.
const NativeInfo* findNative(std::span<const NativeInfo> table, std::uint64_t hash) {
    for (const NativeInfo& native : table) {
        if (native.hash == hash) return &native;
    }
    return nullptr;
}

void checkSlots(const NativeInfo& native, std::span<const std::uint64_t> slots) {
    // The count comes first, so that the loop can index both by slot.
    if (slots.size() != std::strlen(native.arguments)) {
        fail("%s takes %zu argument slots, the call pushed %zu", native.name,
             std::strlen(native.arguments), slots.size());
    }
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const char kind = native.arguments[i];
        // An integer of -1 must arrive as 0xffffffff; sign-extended to 64 bits it fails.
        if ((kind == 'i' || kind == 'f') && (slots[i] >> 32) != 0) {
            fail("%s: argument %zu (0x%016llx) has bits in its high half", native.name, i,
                 (unsigned long long)slots[i]);
        }
        if ((kind == 's' || kind == 'p') && slots[i] == 0) {
            fail("%s: argument %zu is a null pointer", native.name, i);
        }
    }
}

const NativeInfo& checkedNative(std::span<const NativeInfo> table, std::uint64_t hash,
                                std::span<const std::uint64_t> slots) {
    const NativeInfo* native = findNative(table, hash);
    if (native == nullptr)
        fail("native 0x%016llx is not a game function the world knows", (unsigned long long)hash);
    checkSlots(*native, slots);
    return *native;
}

std::uint32_t modelNameHash(std::string_view name) {
    std::uint32_t hash = FNV_OFFSET_BASIS;
    for (char c : name) {
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        // The cast keeps bytes above 0x7f from sign-extending into the high bits. "A" and "a" both
        // give 0xe40c292c.
        hash = (hash ^ static_cast<unsigned char>(lower)) * FNV_PRIME;
    }
    return hash;
}

}  // namespace sim
