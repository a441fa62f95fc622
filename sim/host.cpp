/*
 * Runs a plug-in's script in step with a simulated clock, on one Host per process. A step advances
 * the clock, sends the key repeats that are due, then switches to the script's fiber if its wait
 * has passed; the script's native calls are checked, recorded and answered there until wait hands
 * control back and the step stores the drawing. running_ is true only between those two switches,
 * and waits and native calls fail outside it. A native call keeps its slots in call_ from
 * nativeInit through nativePush to nativeCall, and a call out of that order ends in fail.
 */
#include "sim/host.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "host/hostlib.h"
#include "sim/fail.h"
#include "sim/fiber.h"
#include "sim/natives_table.h"

namespace sim {

// A wait is recorded in line with the natives, under hash 0.
static constexpr NativeInfo SCRIPT_WAIT = {0, "scriptWait", "i"};

Host& host() {
    static Host instance;
    return instance;
}

// The first step lands on startTick.
Host::Host(const HostOptions& options)
    : options_(options), tick_(options.startTick - options.frameMs) {}

// The old fiber goes first, as the assignment overwrites fiber_, a plain pointer that frees
// nothing. The object itself stays in place, so references from host() remain valid.
void Host::reset(const HostOptions& options) {
    if (fiber_ != nullptr) destroyFiber(fiber_);
    *this = Host(options);
}

// `name` must not be null. A mapped path points into options_, so it holds only until the next
// reset.
const char* Host::filePath(const char* name) const {
    const auto mapped = options_.gameFiles.find(std::string_view(name));
    return mapped == options_.gameFiles.end() ? name : mapped->second.c_str();
}

void Host::step() {
    tick_ += options_.frameMs;
    elapsed_ += options_.frameMs;
    ++frame_;
    repeatHeldKeys();
    world_.drawing = Frame();
    world_.drawing.index = frame_;
    world_.drawing.tick = tick_;
    if (task_) {
        runTask();
    } else if (script_ != nullptr && frame_ > waitFrame_ && tick_ - waitStartTick_ >= waitMs_) {
        // The unsigned difference stays right when the 32-bit tick wraps. With 16 ms frames, a
        // wait of 40 begun at tick 1000000 ends at 1000048, the first frame at or past 40 ms.
        resumeScript();
    }
    lastFrame_ = std::move(world_.drawing);
    if (options_.recordFrames) frames_.push_back(lastFrame_);
}

void Host::runFrames(int frames) {
    for (int i = 0; i < frames; ++i) step();
}

void Host::runFor(std::uint32_t milliseconds) {
    // From 0 with 16 ms frames, 40 ms gives two steps, to 32, as a third would pass 40; 10 ms
    // still gives one.
    const std::uint64_t until = elapsed_ + milliseconds;
    do {
        step();
    } while (elapsed_ + options_.frameMs <= until);
}

bool Host::runUntil(const std::function<bool()>& done, std::uint32_t limitMs) {
    const std::uint64_t until = elapsed_ + limitMs;
    // Here the last step may pass the limit: 40 ms allows three 16 ms steps, to 48. `done` is
    // asked only after a step, so a limit of 0 returns false without asking.
    while (elapsed_ < until) {
        step();
        if (done()) return true;
    }
    return false;
}

void Host::runOnScriptFiber(std::function<void()> body) {
    if (script_ != nullptr) fail("runOnScriptFiber while a script is registered");
    task_ = std::move(body);
    step();
}

// The task's fiber goes once it waits: a script registered later starts afresh.
void Host::runTask() {
    // The endless wait keeps the entry from returning, which would abort. The first wait, even one
    // inside the body, brings control back below, and whatever follows it in the body never runs.
    fiber_ = createFiber(options_.scriptStackSize, [this] {
        task_();
        for (;;) wait(0);
    });
    resumeScript();
    destroyFiber(fiber_);
    fiber_ = nullptr;
    task_ = nullptr;
    // The task's own wait has set these; cleared, they make a script registered later due in the
    // very next step.
    waitStartTick_ = waitMs_ = 0;
    waitFrame_ = 0;
}

void Host::resumeScript() {
    // Made on the first resume, not at registration; later resumes go on from the script's last
    // wait.
    if (fiber_ == nullptr) fiber_ = createFiber(options_.scriptStackSize, script_);
    running_ = true;
    switchToFiber(fiber_);
    running_ = false;
}

// Press, auto-repeat and release carry the flags a Windows key message does.
void Host::deliver(std::uint32_t key, KeyAction action) {
    if (isMouseButton(key))
        fail("key code %u is a mouse button: the game's keyboard handler never gets one", key);
    if (action == KeyAction::Press) held_[key] = elapsed_ + options_.repeatDelayMs;
    if (action == KeyAction::Release) held_.erase(key);
    // Press sends 0 and 0, release 1 and 1; the repeats from repeatHeldKeys send 1 and 0.
    const int wasDownBefore = action == KeyAction::Press ? 0 : 1;
    const int isUpNow = action == KeyAction::Release ? 1 : 0;
    sendRaw(key, 1, 0, 0, 0, wasDownBefore, isUpNow);
}

void Host::repeatHeldKeys() {
    for (auto& [key, nextRepeat] : held_) {
        if (nextRepeat > elapsed_) continue;
        // Counted from this frame, not from when the repeat was due, so a key repeats at most once
        // a frame. By default a press at 0 repeats at 512, 560 and 608 ms.
        nextRepeat = elapsed_ + options_.repeatIntervalMs;
        sendRaw(key, 1, 0, 0, 0, 1, 0);
    }
}

void Host::press(std::uint32_t key) { deliver(key, KeyAction::Press); }

void Host::release(std::uint32_t key) { deliver(key, KeyAction::Release); }

void Host::sendRaw(unsigned long key, unsigned short repeats, unsigned char scanCode,
                   int isExtended, int withAlt, int wasDownBefore, int isUpNow) {
    if (keyboard_ != nullptr) {
        keyboard_(key, repeats, scanCode, isExtended, withAlt, wasDownBefore, isUpNow);
    }
}

void Host::registerScript(HINSTANCE module, ScriptEntry script) {
    if (script_ != nullptr) fail("scriptRegister called a second time");
    module_ = module;
    script_ = script;
}

void Host::unregisterScript(ScriptEntry script) {
    if (script != script_) fail("scriptUnregister of a script that is not registered");
    script_ = nullptr;
}

void Host::registerKeyboard(KeyboardHandler handler) {
    if (keyboard_ != nullptr) fail("keyboardHandlerRegister called a second time");
    keyboard_ = handler;
}

void Host::unregisterKeyboard(KeyboardHandler handler) {
    if (handler != keyboard_) fail("keyboardHandlerUnregister of a handler that is not registered");
    keyboard_ = nullptr;
}

void Host::wait(unsigned long milliseconds) {
    if (!onScriptFiber()) fail("scriptWait called outside the script fiber");
    if (call_.open) fail("scriptWait inside an open native call");
    const std::uint64_t slot = milliseconds;
    record(SCRIPT_WAIT, {&slot, 1});
    // Set before the switch, because step reads them once control is back with the host.
    waitStartTick_ = tick_;
    waitMs_ = static_cast<std::uint32_t>(milliseconds);
    waitFrame_ = frame_;
    switchToHost(fiber_);
}

void Host::nativeInit(unsigned long long hash) {
    if (!onScriptFiber()) fail("nativeInit(0x%016llx) outside the script fiber", hash);
    if (call_.open)
        fail("nativeInit(0x%016llx) while 0x%016llx is still open", hash,
             (unsigned long long)call_.hash);
    call_.begin(hash);
}

void Host::nativePush(unsigned long long value) {
    if (!call_.open) fail("nativePush64 without nativeInit");
    if (!call_.push(value))
        fail("native 0x%016llx pushed more than %zu argument slots", (unsigned long long)call_.hash,
             MOST_CALL_SLOTS);
}

unsigned long long* Host::nativeCall() {
    // end() only clears `open`: the hash and slots stay readable below until the next nativeInit.
    if (!call_.end()) fail("nativeCall without nativeInit");
    const NativeInfo* native = findNative(options_.natives.natives, call_.hash);
    if (native == nullptr) return unknownNative();
    // Checked before it is recorded, since record reads string slots through their addresses.
    checkSlots(*native, call_.arguments());
    record(*native, call_.arguments());
    const auto answer =
        std::find_if(options_.natives.answers.begin(), options_.natives.answers.end(),
                     [this](const NativeAnswer& a) { return a.hash == call_.hash; });
    const bool answered = answer != options_.natives.answers.end();
    return world_.answer(answered ? answer->answer : nullptr,
                         NativeCall{call_.arguments(), frame_, tick_});
}

// A native the plug-in's table does not hold: its slots are recorded as they came, and
// the host stops or answers zero as it was told.
unsigned long long* Host::unknownNative() {
    if (options_.unknownNatives == UnknownNatives::Stop)
        fail("native 0x%016llx is not a game function the world knows",
             (unsigned long long)call_.hash);
    // Room for "0x", 16 digits and the terminator, 19 characters.
    char name[24];
    std::snprintf(name, sizeof name, "0x%016llx", (unsigned long long)call_.hash);
    record({call_.hash, name, ""}, call_.arguments());
    return world_.answerZero();
}

// `arguments` fit `native`, or it is one no table holds, whose kinds are "".
void Host::record(const NativeInfo& native, std::span<const std::uint64_t> arguments) {
    if (!options_.recordCalls) return;
    NativeCallRecord call{
        frame_, tick_,           native.hash, native.name, {arguments.begin(), arguments.end()},
        {},     native.arguments};
    // Kinds "sis" add the texts of slots 0 and 2; the empty kinds of an unknown native add none,
    // so its slots are never followed as addresses.
    for (std::size_t i = 0; i < call.kinds.size(); ++i) {
        if (call.kinds[i] == 's') call.texts.emplace_back(slotAddress<const char>(arguments[i]));
    }
    calls_.push_back(std::move(call));
}

}  // namespace sim
