/*
 * Plays a fixed series of key taps against the plug-in on the shared host and prints the menu
 * after each step. The menu is read back from the last frame drawn, so both the printed text and
 * the decision when to stop moving rest on what is on screen. Settings are read before the plug-in
 * starts, because reading them resets the host.
 */
#include "tools/tour.h"

#include <cstdio>
#include <string>
#include <vector>

#include "sim/host.h"
#include "sim/menu_screen.h"
#include "tools/session.h"

namespace tool {

namespace {

constexpr std::uint32_t TAP_HOLD_MS = 50;
constexpr std::uint32_t SETTLE_MS = 600;
constexpr int MAX_MOVES = 40;

class Tour {
public:
    explicit Tour(std::ostream& out) : out_(out) {}

    // Frames run on after the release too, so the last frame shows the outcome of the tap when the
    // caller reads it.
    void tap(std::int32_t key) {
        sim::Host& host = sim::host();
        host.press(static_cast<std::uint32_t>(key));
        host.runFor(TAP_HOLD_MS);
        host.release(static_cast<std::uint32_t>(key));
        host.runFor(SETTLE_MS);
    }

    // Looks before it taps, so an entry that is already active costs no tap. The last of the 40
    // taps is not followed by a look, so the farthest entry it can find is 39 taps away. The whole
    // entry text must match.
    bool moveTo(std::int32_t down, const std::string& entry) {
        for (int i = 0; i < MAX_MOVES; ++i) {
            const sim::MenuScreen lines = sim::readMenu(sim::host().lastFrame());
            if (lines.active >= 0 && lines.entries[lines.active] == entry) return true;
            tap(down);
        }
        return false;
    }

    void show(const std::string& step) {
        out_ << "== " << step << "\n";
        const sim::MenuScreen lines = sim::readMenu(sim::host().lastFrame());
        if (lines.title.empty()) {
            out_ << "   (no menu on screen)\n";
        } else {
            out_ << "   [" << lines.title << "]\n";
            for (std::size_t i = 0; i < lines.entries.size(); ++i) {
                out_ << (static_cast<int>(i) == lines.active ? " > " : "   ") << lines.entries[i] << "\n";
            }
        }
        const auto& vehicles = sim::host().world().vehicles;
        // reported_ carries over from one show to the next, so a vehicle is printed at the first
        // step that finds it. This relies on the list growing at its end.
        for (; reported_ < vehicles.size(); ++reported_) {
            const sim::Vehicle& v = vehicles[reported_];
            char line[160];
            std::snprintf(line, sizeof line, "   vehicle created: %s at (%.1f, %.1f, %.1f) heading %.1f, %s\n",
                          v.model.c_str(), v.x, v.y, v.z, v.heading,
                          v.driverSeated ? "player at the wheel" : "player on foot");
            out_ << line;
        }
    }

private:
    std::ostream& out_;
    std::size_t reported_ = 0;
};

}  // namespace

bool runTour(std::ostream& out) {
    const SettingsSnapshot settings = readSettingsLikeThePlugin();
    const auto& keys = settings.bindings.keys;
    startPlugin();
    sim::host().runFrames(2);
    Tour tour(out);

    tour.tap(keys[KEY_ACTIVATE]);
    tour.show("open the menu");
    if (!tour.moveTo(keys[KEY_DOWN], "Planes")) return false;
    tour.show("down to \"Planes\"");
    tour.tap(keys[KEY_SELECT]);
    tour.show("select");
    if (!tour.moveTo(keys[KEY_DOWN], "DODO")) return false;
    tour.show("down to \"DODO\"");
    tour.tap(keys[KEY_INTO]);
    tour.show("into");
    tour.tap(keys[KEY_BACK]);
    tour.show("back");
    tour.tap(keys[KEY_BACK]);
    tour.show("back");
    // The text is complete by now; the result still depends on the world holding exactly one
    // vehicle, so a missing or a doubled spawn gives false.
    return sim::host().world().vehicles.size() == 1;
}

}  // namespace tool
