// Counts every block a program takes from the heap once this file's object is linked
// into it: malloc, calloc, realloc and the aligned forms, so operator new's blocks (it
// calls malloc) and those the C library takes for itself (a FILE and its buffer) alike.
// glibc only: each call goes on to glibc's own allocator.
#pragma once

#include <atomic>

namespace heap {

extern std::atomic<long long> blocksTaken;  // every call that takes a block since the start

}  // namespace heap
