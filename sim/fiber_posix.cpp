// Fibers on POSIX systems, with ucontext. When built with AddressSanitizer the switches
// are announced to it, or it would take the script's stack for a corrupted host stack.
#include <ucontext.h>

#include <cstdlib>
#include <memory>
#include <utility>

#include "sim/fiber.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SIM_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SIM_ASAN 1
#endif

#if SIM_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

namespace sim {

struct Fiber {
    ucontext_t context;
    ucontext_t host;
    std::unique_ptr<char[]> stack;
    std::size_t stackSize;
    std::function<void()> entry;
    const void* hostStackBottom = nullptr;
    std::size_t hostStackSize = 0;
};

static Fiber* startingFiber;

static void fiberStart() {
    Fiber* fiber = startingFiber;
#if SIM_ASAN
    __sanitizer_finish_switch_fiber(nullptr, &fiber->hostStackBottom, &fiber->hostStackSize);
#endif
    fiber->entry();
    // A script entry never returns; if it does, the fiber has nothing left to run.
    std::abort();
}

Fiber* createFiber(std::size_t stackSize, std::function<void()> entry) {
    auto* fiber = new Fiber;
    fiber->stack.reset(new char[stackSize]);
    fiber->stackSize = stackSize;
    fiber->entry = std::move(entry);
    getcontext(&fiber->context);
    fiber->context.uc_stack.ss_sp = fiber->stack.get();
    fiber->context.uc_stack.ss_size = stackSize;
    fiber->context.uc_link = nullptr;
    makecontext(&fiber->context, fiberStart, 0);
    startingFiber = fiber;
    return fiber;
}

void destroyFiber(Fiber* fiber) { delete fiber; }

void switchToFiber(Fiber* fiber) {
    startingFiber = fiber;
#if SIM_ASAN
    void* fakeStack = nullptr;
    __sanitizer_start_switch_fiber(&fakeStack, fiber->stack.get(), fiber->stackSize);
#endif
    swapcontext(&fiber->host, &fiber->context);
#if SIM_ASAN
    __sanitizer_finish_switch_fiber(fakeStack, nullptr, nullptr);
#endif
}

void switchToHost(Fiber* fiber) {
#if SIM_ASAN
    void* fakeStack = nullptr;
    __sanitizer_start_switch_fiber(&fakeStack, fiber->hostStackBottom, fiber->hostStackSize);
#endif
    swapcontext(&fiber->context, &fiber->host);
#if SIM_ASAN
    __sanitizer_finish_switch_fiber(fakeStack, &fiber->hostStackBottom, &fiber->hostStackSize);
#endif
}

}  // namespace sim
