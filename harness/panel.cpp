/*
 * Builds the panel's texts in two steps: currentPanel gathers the state of the host, the settings
 * watch and the held keys, and panelTexts lays it out through a PanelWriter, whose row counter
 * moves down as the sections are written in order. Vehicles and sounds are held by pointer into
 * the host's world, so that world must still be there when panelTexts runs. Colours stay symbolic
 * until inkColour resolves them.
 */
#include "harness/panel.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <filesystem>

#include "toolkit/keys.h"

namespace harness {

namespace {

constexpr Colour PANEL_TEXT = {222, 222, 222, 255};
constexpr Colour PANEL_DIM = {140, 144, 150, 255};
constexpr Colour PANEL_HEADING = {255, 204, 128, 255};
constexpr Colour PANEL_HELD = {128, 232, 128, 255};

constexpr int PANEL_KEY_COLUMN = 96;
constexpr int PANEL_TIME_COLUMN = 200;

std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatted(const char* format, ...) {
    char buffer[256];
    va_list arguments;
    va_start(arguments, format);
    // At most 255 characters and the terminator are written, so a long model or sound name is cut,
    // not written past the buffer.
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    return buffer;
}

// Writes the panel from the top, line by line: the texts of a line, then next().
class PanelWriter {
public:
    // The title and the time, then the settings file and why it cannot be read.
    void settingsFile(const PanelInfo& panel) {
        text(panel.title, true, PanelInk::Heading);
        if (panel.showSeconds)
            text(formatted("%.2f s", panel.seconds), false, PanelInk::Dim, PANEL_TIME_COLUMN);
        next();
        text(panel.settingsFile, false, PanelInk::Dim);
        next();
        // The row after this is used up even without a problem, so the sections below do not jump
        // when one appears or clears.
        if (!panel.settingsProblem.empty()) text(panel.settingsProblem, false, PanelInk::Bright);
        next();
    }

    void buttons(const PanelInfo& panel) {
        heading("Buttons");
        for (int slot = 0; slot < KEY_BINDING_COUNT; ++slot) {
            const HeldBinding& binding = panel.bindings[slot];
            const bool bound = binding.line != 0 || binding.kept;
            // Testing bound first keeps the leftover code of an unbound slot from matching a held
            // key.
            const bool held = bound && std::find(panel.heldKeys.begin(), panel.heldKeys.end(),
                                                 binding.code) != panel.heldKeys.end();
            std::string key = bound ? tool::describeKey(binding.code) : "unbound";
            if (binding.kept) key += ", kept: no line sets it now";
            if (held) key += "  held";
            text(KEY_BINDING_NAMES[slot], false, PanelInk::Text);
            text(key, false,
                 held    ? PanelInk::Bright
                 : bound ? PanelInk::Text
                         : PanelInk::Dim,
                 PANEL_KEY_COLUMN);
            next();
        }
        next();
    }

    void heldKeys(const std::vector<std::int32_t>& codes) {
        heading("Keys held");
        std::string held;
        for (std::int32_t code : codes) {
            // A code without a name is shown as its decimal number.
            const char* name = tool::keyName(code);
            held += (held.empty() ? "" : " ") +
                    (name != nullptr ? std::string(name) : std::to_string(code));
        }
        text(held.empty() ? "none" : held, false, held.empty() ? PanelInk::Dim : PanelInk::Bright);
        // One step ends the row of keys, the other leaves the gap below it.
        next(2);
    }

    // A heading with the count of `items`, then a row for each of the last PANEL_LIST_ROWS.
    template <typename Item, typename Describe>
    void list(const char* headingFormat, const std::vector<Item>& items, Describe describe) {
        heading(formatted(headingFormat, items.size()));
        // With 9 items and 6 rows, first is 3 and items 3 to 8 are shown, while the heading still
        // counts 9. The size is compared before subtracting because the difference is unsigned and
        // would wrap for a shorter list.
        const std::size_t first =
            items.size() > PANEL_LIST_ROWS ? items.size() - PANEL_LIST_ROWS : 0;
        for (std::size_t i = first; i < items.size(); ++i) {
            text(describe(items[i]), false, PanelInk::Text);
            next();
        }
    }

    void next(int lines = 1) { row_ += lines; }

    std::vector<PanelText> texts;

private:
    void text(const std::string& text, bool bold, PanelInk ink, int indent = 0) {
        // The row does not advance here, so several texts with different indents can share a line
        // until next() is called.
        texts.push_back({row_, indent, bold, ink, text});
    }

    void heading(const std::string& title) {
        text(title, true, PanelInk::Heading);
        next();
    }

    int row_ = 0;
};

}  // namespace

PanelInfo currentPanel(sim::Host& host, const SettingsWatch& settings,
                       const std::set<std::int32_t>& heldKeys) {
    PanelInfo panel;
    panel.settingsFile = std::filesystem::path(settings.path()).filename().string();
    panel.settingsProblem = settings.problem();
    for (int slot = 0; slot < KEY_BINDING_COUNT; ++slot)
        panel.bindings[slot] = settings.binding(slot);
    panel.seconds = static_cast<double>(host.elapsedMs()) / 1000.0;
    // Tick now less the time since load: at tick 5000 with 2000 ms elapsed the load was at 3000.
    // The result is kept modulo 2^32, as an unsigned 32-bit number.
    panel.loadTick = host.tick() - static_cast<std::uint32_t>(host.elapsedMs());
    panel.vehicles = &host.world().vehicles;
    panel.sounds = &host.world().sounds;
    panel.heldKeys.assign(heldKeys.begin(), heldKeys.end());
    return panel;
}

Colour inkColour(PanelInk ink) {
    switch (ink) {
        case PanelInk::Heading: return PANEL_HEADING;
        case PanelInk::Text: return PANEL_TEXT;
        case PanelInk::Dim: return PANEL_DIM;
        case PanelInk::Bright: return PANEL_HELD;
    }
    // Reached only by a value outside the enumeration, which is then drawn as plain text.
    return PANEL_TEXT;
}

std::vector<PanelText> panelTexts(const PanelInfo& panel) {
    PanelWriter writer;
    writer.settingsFile(panel);
    writer.buttons(panel);
    writer.heldKeys(panel.heldKeys);
    writer.list("Vehicles created (%zu)", *panel.vehicles, [](const sim::Vehicle& v) {
        // The byte B0 is the degree sign in Latin-1, the encoding these texts are drawn in.
        return formatted("%-10s (%.1f, %.1f, %.1f) %.0f\xB0 %s", v.model.c_str(), v.x, v.y, v.z,
                         v.heading, v.driverSeated ? "seated" : "empty");
    });
    writer.next();
    writer.list("Sounds played (%zu)", *panel.sounds, [&panel](const sim::Sound& s) {
        // Sound times count from the load: a sound at tick 4500 after a load at 3000 shows as 1.50
        // s.
        const double at = static_cast<double>(s.tick - panel.loadTick) / 1000.0;
        return formatted("%7.2f s  %s  %s", at, s.name.c_str(), s.soundSet.c_str());
    });
    // A member is not moved from implicitly on return, so without std::move the whole vector would
    // be copied.
    return std::move(writer.texts);
}

}  // namespace harness
