// Fibers in WebAssembly, for the settings page's preview: Emscripten's fibers, which
// unwind and rewind the wasm call stack with Asyncify (link with -sASYNCIFY). A switch
// from the host unwinds it to the page's call into the module; Emscripten then enters
// the fiber and, when the fiber switches back, rewinds the host to where it switched,
// all before that call returns.
#include <emscripten/fiber.h>

#include <cstdlib>
#include <memory>
#include <utility>

#include "sim/fiber.h"

namespace sim {

namespace {

// Where a context's call chain is kept while it is switched out: a few kilobytes of
// locals for the script's deepest wait, less for the host's.
constexpr std::size_t ASYNCIFY_STACK_SIZE = 64 << 10;

}  // namespace

struct Fiber {
    emscripten_fiber_t context;
    emscripten_fiber_t host;
    std::unique_ptr<char[]> stack{};
    std::unique_ptr<char[]> unwound{};
    std::unique_ptr<char[]> hostUnwound{};
    std::function<void()> entry;
};

static void fiberStart(void* argument) {
    static_cast<Fiber*>(argument)->entry();
    // A script entry never returns; if it does, the fiber has nothing left to run.
    std::abort();
}

Fiber* createFiber(std::size_t stackSize, std::function<void()> entry) {
    auto* fiber = new Fiber;
    fiber->stack.reset(new char[stackSize]);
    fiber->unwound.reset(new char[ASYNCIFY_STACK_SIZE]);
    fiber->hostUnwound.reset(new char[ASYNCIFY_STACK_SIZE]);
    fiber->entry = std::move(entry);
    emscripten_fiber_init(&fiber->context, fiberStart, fiber, fiber->stack.get(), stackSize,
                          fiber->unwound.get(), ASYNCIFY_STACK_SIZE);
    emscripten_fiber_init_from_current_context(&fiber->host, fiber->hostUnwound.get(),
                                               ASYNCIFY_STACK_SIZE);
    return fiber;
}

void destroyFiber(Fiber* fiber) { delete fiber; }

void switchToFiber(Fiber* fiber) { emscripten_fiber_swap(&fiber->host, &fiber->context); }

void switchToHost(Fiber* fiber) { emscripten_fiber_swap(&fiber->context, &fiber->host); }

}  // namespace sim
