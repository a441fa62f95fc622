#include "testkit/heap_counter.h"

#include <malloc.h>

#include <cstdlib>
#include <new>

namespace heap {

std::atomic<long long> allocations{0};
std::atomic<long long> liveBlocks{0};
std::atomic<long long> liveBytes{0};
std::atomic<long long> peakBytes{0};
std::atomic<bool> refuse{false};

}  // namespace heap

// All the replaceable forms but the aligned ones are replaced together, so that no block
// is freed by another allocator than the one that made it (under AddressSanitizer its
// own forms would otherwise pair with ours).
static void* allocateCounted(std::size_t size) noexcept {
    if (heap::refuse) return nullptr;
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) return nullptr;
    ++heap::allocations;
    ++heap::liveBlocks;
    const long long bytes = heap::liveBytes += static_cast<long long>(malloc_usable_size(block));
    long long peak = heap::peakBytes.load();
    while (bytes > peak && !heap::peakBytes.compare_exchange_weak(peak, bytes)) {
    }
    return block;
}

static void freeCounted(void* block) noexcept {
    if (block == nullptr) return;
    --heap::liveBlocks;
    heap::liveBytes -= static_cast<long long>(malloc_usable_size(block));
    std::free(block);
}

void* operator new(std::size_t size) {
    void* block = allocateCounted(size);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocateCounted(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocateCounted(size);
}
void operator delete(void* block) noexcept { freeCounted(block); }
void operator delete[](void* block) noexcept { freeCounted(block); }
void operator delete(void* block, std::size_t) noexcept { freeCounted(block); }
void operator delete[](void* block, std::size_t) noexcept { freeCounted(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { freeCounted(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { freeCounted(block); }
