// The panel beside the game screen in `play`, `replay` and the settings page's preview:
// the settings file, the buttons with the keys the plug-in holds for them, the keys
// held, and the vehicles created and sounds played. Its texts and its colours, apart
// from how they are drawn (SDL in tools/renderer.cpp, a canvas on the page).
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "harness/settings_watch.h"
#include "host/colour.h"
#include "settings/settings.h"
#include "sim/host.h"
#include "sim/world.h"

namespace harness {

// A colour of the picture, red, green, blue and alpha.
// Behind the game screen, beside it where the window's shape leaves room, and the panel's.
constexpr Colour BACKDROP = {84, 104, 122, 255};
constexpr Colour LETTERBOX = {16, 16, 18, 255};
constexpr Colour PANEL_BACK = {34, 36, 40, 255};
constexpr Colour PANEL_RULE = {70, 74, 80, 255};

// The panel at its natural size, in pixels.
constexpr int PANEL_WIDTH = 400;
constexpr int PANEL_MARGIN = 12;
constexpr int PANEL_TEXT_HEIGHT = 14;
constexpr int PANEL_LINE_HEIGHT = 18;
constexpr std::size_t PANEL_LIST_ROWS = 6;
// The panel's rows at the most, as panelTexts writes them.
constexpr int PANEL_ROWS = 3                                            // title, file, its problem
                           + 1 + KEY_BINDING_COUNT + 1                  // heading, buttons, gap
                           + 1 + 1 + 1                                  // heading, keys held, gap
                           + 1 + static_cast<int>(PANEL_LIST_ROWS) + 1  // vehicles, gap
                           + 1 + static_cast<int>(PANEL_LIST_ROWS);     // sounds
constexpr int PANEL_NATURAL_HEIGHT = 2 * PANEL_MARGIN + PANEL_ROWS * PANEL_LINE_HEIGHT;
// Below this the panel's text is too small to read: it is cut at the bottom instead.
constexpr float PANEL_SMALLEST_SCALE = 0.55f;

struct PanelInfo {
    std::string title = "rolvanta-sim";
    std::string settingsFile;
    std::string settingsProblem;  // why the file cannot be read, when it cannot
    HeldBinding bindings[KEY_BINDING_COUNT];
    double seconds;           // since the plug-in was loaded
    bool showSeconds = true;  // the settings page leaves the running time out: its picture
                              // is drawn again only when something else changes
    std::uint32_t loadTick;   // the host's tick count at load
    const std::vector<sim::Vehicle>* vehicles;
    const std::vector<sim::Sound>* sounds;
    std::vector<std::int32_t> heldKeys;
};

// The panel for `host` as it is now: the bindings the plug-in holds from the settings
// file `settings` watches, the world's vehicles and sounds, and the keys held.
PanelInfo currentPanel(sim::Host& host, const SettingsWatch& settings,
                       const std::set<std::int32_t>& heldKeys);

// How a text of the panel looks: its colour, and bold (the monospaced bold face) or not.
enum class PanelInk { Heading, Text, Dim, Bright };
Colour inkColour(PanelInk ink);

struct PanelText {
    int row;     // from the top, PANEL_LINE_HEIGHT apart
    int indent;  // pixels right of the margin
    bool bold;
    PanelInk ink;
    std::string text;  // narrow 8-bit text, drawn as Latin-1
};

std::vector<PanelText> panelTexts(const PanelInfo& panel);

}  // namespace harness
