// play's keyboard: SDL's key events, frame by frame, as the simulated host's key
// messages.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>

#include "sim/host.h"

namespace tool {

// Physical keys held, by scancode, and the virtual key each stands for: a virtual key
// goes down with the first of its keys (both Shift keys are one) and up with the last.
class HeldKeys {
public:
    // The keys go down and up on `host`.
    explicit HeldKeys(sim::Host& host) : host_(host) {}

    void newFrame();
    bool wentDownThisFrame(const SDL_Keysym& key) const;
    void press(const SDL_Keysym& key);
    void release(const SDL_Keysym& key);
    // The window lost the keyboard: it sees no more releases, so everything comes up.
    void releaseAll();
    std::set<std::int32_t> virtualKeys() const;

private:
    int count(std::int32_t virtualKey) const;
    sim::Host& host_;
    std::map<SDL_Scancode, std::int32_t> physical_;
    std::set<SDL_Scancode> downThisFrame_;
};

// Takes the events that came since the last frame into `held`; false on a quit. A key
// that went down and up since then, a quick tap while a frame was slow to draw, stays
// down for this frame: its release and the events after it wait in `waiting` for the
// next one.
bool takeEvents(HeldKeys& held, std::optional<SDL_Event>& waiting);

}  // namespace tool
