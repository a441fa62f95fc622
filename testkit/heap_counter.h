// Counts a program's heap once this file's object is linked into it: every replaceable
// operator new and delete but the aligned forms pass through here.
#pragma once

#include <atomic>

namespace heap {

extern std::atomic<long long> allocations;  // every allocation since the program started
extern std::atomic<long long> liveBlocks;
extern std::atomic<long long> liveBytes;
extern std::atomic<long long> peakBytes;  // the highest liveBytes; set it to start a window
extern std::atomic<bool> refuse;  // while set, every allocation fails as when memory runs out

}  // namespace heap
