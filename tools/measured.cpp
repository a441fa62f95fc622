#include "tools/measured.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "harness/session.h"
#include "settings/settings.h"
#include "sim/host.h"

namespace tool {

namespace {

// Longer than any wait a menu or a spawn makes: a session that sees nothing by then
// reports the plug-in as stuck rather than waiting for ever.
constexpr std::uint32_t PATIENCE_MS = 20000;

class Session {
public:
    Session(const std::string& iniPath, const KeyBindings& keys,
            std::uint32_t frameMs = sim::FRAME_MS)
        : host_(harness::startPluginIn(iniPath, harness::ScreenSize{}, false, frameMs)),
          keys_(keys) {}

    std::uint32_t key(int slot) const { return static_cast<std::uint32_t>(keys_.keys[slot]); }
    void press(int slot) { host_.press(key(slot)); }
    void release(int slot) { host_.release(key(slot)); }

    // Runs frames until the plug-in has beeped `count` times in all; the tick of that
    // beep.
    std::uint32_t untilBeep(std::size_t count, const char* what) {
        const auto& sounds = host_.world().sounds;
        if (!host_.runUntil([&] { return sounds.size() >= count; }, PATIENCE_MS))
            throw std::runtime_error(std::string("the plug-in never ") + what);
        return sounds[count - 1].tick;
    }
    std::size_t beeps() const { return host_.world().sounds.size(); }

    // Presses a button and holds it until the beep of its action.
    std::uint32_t act(int slot, const char* what) {
        press(slot);
        const std::uint32_t tick = untilBeep(beeps() + 1, what);
        release(slot);
        return tick;
    }

    // Opens the main menu and moves its highlight down to `entry`.
    void reachEntry(int entry) {
        act(KEY_ACTIVATE, "opened the main menu");
        for (int move = 0; move < entry; ++move) act(KEY_DOWN, "moved the highlight");
    }

    // Runs frames until the world holds `count` vehicles; the tick of the frame that made
    // the last.
    std::uint32_t untilVehicles(std::size_t count) {
        const auto& vehicles = host_.world().vehicles;
        if (!host_.runUntil([&] { return vehicles.size() >= count; }, PATIENCE_MS))
            throw std::runtime_error("a held select never created a vehicle");
        return host_.tick();
    }

private:
    sim::Host& host_;
    KeyBindings keys_;
};

// Select opens the entry and down, held with it, acts as soon as the new menu listens;
// select is let go at once, before the menu settles.
std::uint32_t settleOf(const std::string& iniPath, const KeyBindings& keys, int entry) {
    Session session(iniPath, keys);
    session.reachEntry(entry);
    session.press(KEY_DOWN);
    const std::uint32_t opened = session.act(KEY_SELECT, "opened a main-menu entry");
    const std::uint32_t listened = session.untilBeep(session.beeps() + 1, "listened after opening");
    return listened - opened;
}

std::uint32_t moveInterval(const std::string& iniPath, const KeyBindings& keys,
                           std::uint32_t frameMs) {
    Session session(iniPath, keys, frameMs);
    session.reachEntry(0);
    session.press(KEY_DOWN);
    const std::uint32_t first = session.untilBeep(session.beeps() + 1, "moved a held highlight");
    return session.untilBeep(session.beeps() + 1, "moved a held highlight again") - first;
}

std::uint32_t spawnInterval(const std::string& iniPath, const KeyBindings& keys,
                            std::uint32_t frameMs) {
    Session session(iniPath, keys, frameMs);
    session.reachEntry(0);
    session.press(KEY_SELECT);
    const std::uint32_t first = session.untilVehicles(1);
    return session.untilVehicles(2) - first;
}

// A frame's time at `rate` frames a second, to the nearest millisecond.
constexpr std::uint32_t frameMsAt(std::uint32_t rate) { return (SECOND_MS + rate / 2) / rate; }

// `interval` of a session measured at every frame time of a game.
Interval overFrameTimes(const std::string& iniPath, const KeyBindings& keys,
                        std::uint32_t (*interval)(const std::string&, const KeyBindings&,
                                                  std::uint32_t)) {
    Interval out = {UINT32_MAX, 0};
    for (std::uint32_t frameMs = frameMsAt(FASTEST_FRAME_RATE);
         frameMs <= frameMsAt(SLOWEST_FRAME_RATE); ++frameMs) {
        const std::uint32_t ms = interval(iniPath, keys, frameMs);
        out = {std::min(out.shortestMs, ms), std::max(out.longestMs, ms)};
    }
    return out;
}

}  // namespace

MeasuredBehaviour measureBehaviour(const std::string& samplePath) {
    harness::requireSettingsFile(samplePath);
    const KeyBindings keys = harness::readSettingsLikeThePlugin(samplePath).bindings;
    MeasuredBehaviour measured;
    for (int entry = 0; entry < MAIN_MENU_ENTRY_COUNT; ++entry)
        measured.settleMs[entry] = settleOf(samplePath, keys, entry);
    measured.replayMoveMs = moveInterval(samplePath, keys, sim::FRAME_MS);
    measured.move = overFrameTimes(samplePath, keys, moveInterval);
    measured.spawn = overFrameTimes(samplePath, keys, spawnInterval);
    return measured;
}

}  // namespace tool
