// Fibers on Windows. A thread has to be a fiber itself before it can switch to one, so
// the host's thread becomes one the first time it runs a script.
#include <windows.h>

#include <cstdlib>
#include <utility>

#include "sim/fail.h"
#include "sim/fiber.h"

namespace sim {

struct Fiber {
    void* handle;
    std::size_t stackSize;
    std::function<void()> entry;
};

// The host's own thread, as a fiber.
static void* hostFiber = nullptr;

static constexpr ULONG_PTR PAGE_MASK = 0xfff;

// Wine makes every stack at least 1 MiB, whatever size was asked for. So the running
// fiber's pages beyond `stackSize` from its top are made inaccessible: a script that
// needs more stack than a host with small fibers gives it crashes here too.
static void limitStack(std::size_t stackSize) {
    ULONG_PTR bottom, top;
    GetCurrentThreadStackLimits(&bottom, &top);
    const ULONG_PTR limit = (top - stackSize) & ~PAGE_MASK;
    if (limit <= bottom) return;
    // Committed first: below the part in use, Windows has only reserved the stack.
    void* const beyond = reinterpret_cast<void*>(bottom);
    DWORD previous;
    if (VirtualAlloc(beyond, limit - bottom, MEM_COMMIT, PAGE_NOACCESS) == nullptr ||
        !VirtualProtect(beyond, limit - bottom, PAGE_NOACCESS, &previous)) {
        fail("cannot limit the script's stack: error %lu", GetLastError());
    }
}

static void WINAPI fiberStart(void* parameter) {
    Fiber* fiber = static_cast<Fiber*>(parameter);
    limitStack(fiber->stackSize);
    fiber->entry();
    // A script entry never returns; if it does, the fiber has nothing left to run.
    std::abort();
}

Fiber* createFiber(std::size_t stackSize, std::function<void()> entry) {
    auto* fiber = new Fiber{nullptr, stackSize, std::move(entry)};
    fiber->handle = CreateFiberEx(stackSize, stackSize, FIBER_FLAG_FLOAT_SWITCH, fiberStart, fiber);
    if (fiber->handle == nullptr) fail("CreateFiberEx failed with error %lu", GetLastError());
    return fiber;
}

void destroyFiber(Fiber* fiber) {
    DeleteFiber(fiber->handle);
    delete fiber;
}

void switchToFiber(Fiber* fiber) {
    if (hostFiber == nullptr && (hostFiber = ConvertThreadToFiber(nullptr)) == nullptr) {
        fail("ConvertThreadToFiber failed with error %lu", GetLastError());
    }
    SwitchToFiber(fiber->handle);
}

void switchToHost(Fiber*) { SwitchToFiber(hostFiber); }

}  // namespace sim
