// The simulated script host: a clock, a frame runner that resumes the plug-in's script
// fiber when its wait has passed, a keyboard that delivers press, repeat and release
// messages at simulated times, the world that answers natives, and a recorder of every
// native call and of every frame's drawing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/hostlib.h"
#include "sim/native_call.h"
#include "sim/natives_table.h"
#include "sim/world.h"

namespace sim {

struct Fiber;

// The game's frame as the simulated host runs it unless told otherwise.
constexpr std::uint32_t FRAME_MS = 16;
// The most argument slots the host keeps for one native call.
constexpr std::size_t MOST_CALL_SLOTS = 32;

// What the host does with a native the plug-in's table does not hold: end the program
// with a message naming it, or record it and answer zero.
enum class UnknownNatives { Stop, AnswerZero };

struct HostOptions {
    std::uint32_t startTick = 1000000;  // the tick count at the first frame
    std::uint32_t frameMs = FRAME_MS;
    std::size_t scriptStackSize = 1 << 20;
    std::uint32_t repeatDelayMs = 500;    // a held key's first auto-repeat
    std::uint32_t repeatIntervalMs = 33;  // and the ones after it
    bool recordCalls = true;
    bool recordFrames = true;
    // Files of the game's working directory, by name, each with the path it is opened from
    // instead; any other name is opened from the process's working directory. The Linux
    // build's host/ asks for these; a plug-in file under Wine opens its own.
    std::map<std::string, std::string, std::less<>> gameFiles = {};
    // The natives the plug-in calls and the world's answers (Rolvanta's:
    // harness/rolvanta_natives.h).
    NativeSet natives = {};
    UnknownNatives unknownNatives = UnknownNatives::Stop;
};

class Host {
public:
    explicit Host(const HostOptions& options = {});
    // Forgets everything: a new world, clock, keyboard and recorder, and no plug-in.
    void reset(const HostOptions& options = {});

    // The clock.
    std::uint32_t tick() const { return tick_; }
    std::uint64_t elapsedMs() const { return elapsed_; }
    std::uint64_t frameIndex() const { return frame_; }

    // Frames. Each advances the clock by one frame time, delivers the keyboard messages
    // that are due, and resumes the script if its wait has passed.
    void step();
    void runFrames(int frames);
    // Whole frames that fit in `milliseconds`, and at least one.
    void runFor(std::uint32_t milliseconds);
    // Steps until `done` holds or `limitMs` passes; true when `done` held.
    bool runUntil(const std::function<bool()>& done, std::uint32_t limitMs = 60000);
    // One frame in which `body` runs on a script fiber of its own, where natives may be
    // called, and then waits; for code that calls the plug-in's functions outside its
    // script. Only while no script is registered.
    void runOnScriptFiber(std::function<void()> body);

    // The keyboard. A held key auto-repeats like a Windows key until released.
    void press(std::uint32_t key);
    void release(std::uint32_t key);
    void sendRaw(unsigned long key, unsigned short repeats, unsigned char scanCode, int isExtended,
                 int withAlt, int wasDownBefore, int isUpNow);

    // Where the game's file `name` is opened from (HostOptions::gameFiles).
    const char* filePath(const char* name) const;
    World& world() { return world_; }
    const std::vector<NativeCallRecord>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    const std::vector<Frame>& frames() const { return frames_; }
    void clearFrames() { frames_.clear(); }
    // What the frame just run drew; empty while the script waits past a frame (a spawn).
    const Frame& lastFrame() const { return lastFrame_; }

    bool loaded() const { return module_ != nullptr; }
    bool scriptRegistered() const { return script_ != nullptr; }
    bool keyboardHandlerRegistered() const { return keyboard_ != nullptr; }
    HINSTANCE module() const { return module_; }

    // The host library's side of the eight functions.
    void registerScript(HINSTANCE module, ScriptEntry script);
    void unregisterScript(ScriptEntry script);
    void registerKeyboard(KeyboardHandler handler);
    void unregisterKeyboard(KeyboardHandler handler);
    void wait(unsigned long milliseconds);
    void nativeInit(unsigned long long hash);
    void nativePush(unsigned long long value);
    unsigned long long* nativeCall();

private:
    enum class KeyAction { Press, Release };
    void deliver(std::uint32_t key, KeyAction action);
    void repeatHeldKeys();
    void resumeScript();
    void runTask();
    void record(const NativeInfo& native, std::span<const std::uint64_t> arguments);
    unsigned long long* unknownNative();
    bool onScriptFiber() const { return running_; }

    HostOptions options_;
    World world_;
    std::uint32_t tick_;
    std::uint64_t elapsed_ = 0;
    std::uint64_t frame_ = 0;

    HINSTANCE module_ = nullptr;
    ScriptEntry script_ = nullptr;
    std::function<void()> task_;  // of runOnScriptFiber, for the frame under way
    KeyboardHandler keyboard_ = nullptr;
    Fiber* fiber_ = nullptr;
    bool running_ = false;
    std::uint32_t waitStartTick_ = 0;
    std::uint32_t waitMs_ = 0;
    std::uint64_t waitFrame_ = 0;

    std::map<std::uint32_t, std::uint64_t> held_;  // key -> time of its next auto-repeat

    NativeCallSlots<MOST_CALL_SLOTS> call_;

    std::vector<NativeCallRecord> calls_;
    std::vector<Frame> frames_;
    Frame lastFrame_;
};

// The one host of this process, as the real host library is one per game.
Host& host();

// A plug-in linked into the program, as its tests and tools hand it to the loader: its DLL
// entry point, and what puts its globals back as a fresh mapping of its file leaves them.
// Linked in rather than mapped afresh, the plug-in keeps its globals from one session to
// the next unless they are put back.
struct LinkedPlugin {
    BOOL(WINAPI* entryPoint)(HINSTANCE module, DWORD reason, LPVOID reserved);
    void (*freshGlobals)();
};

// Loads the plug-in into the simulated host, as the game's loader does: fresh globals,
// then the entry point with process attach; false when the entry point refuses the load.
bool loadPlugin(const LinkedPlugin& plugin);

}  // namespace sim
