#include "sim/menu_screen.h"

#include <algorithm>

namespace sim {

// Entries are drawn at 0.35 and the highlighted one at 0.4; anything above the middle
// counts as highlighted.
static constexpr float ACTIVE_SCALE_ABOVE = 0.375f;
static constexpr int TITLE_FONT = 1;

MenuScreen readMenu(const Frame& frame) {
    MenuScreen screen;
    std::vector<DrawnText> entries;
    for (const DrawnText& text : frame.texts()) {
        if (text.font == TITLE_FONT) {
            screen.title = text.text;
        } else {
            entries.push_back(text);
        }
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const DrawnText& a, const DrawnText& b) { return a.y < b.y; });
    for (const DrawnText& text : entries) {
        if (text.scale > ACTIVE_SCALE_ABOVE)
            screen.active = static_cast<int>(screen.entries.size());
        screen.entries.push_back(text.text);
    }
    return screen;
}

}  // namespace sim
