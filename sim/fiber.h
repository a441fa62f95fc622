// The script's own execution context: the host runs the plug-in's script entry on it
// and gets control back only when the script waits.
#pragma once

#include <cstddef>
#include <functional>

namespace sim {

struct Fiber;

// A fiber that will run `entry` on a stack of `stackSize` bytes when first switched to.
Fiber* createFiber(std::size_t stackSize, std::function<void()> entry);
void destroyFiber(Fiber* fiber);
// From the host: run the fiber until it switches back.
void switchToFiber(Fiber* fiber);
// From the fiber: give control back to the host.
void switchToHost(Fiber* fiber);

}  // namespace sim
