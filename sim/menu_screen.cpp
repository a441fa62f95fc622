/*
 * Sorts a frame's texts into a title and entries by font, height and scale. Without a title text
 * the title stays empty, which MenuScreen::open() reads as no menu.
 */
#include "sim/menu_screen.h"

#include <algorithm>

#include "menu/menu_line.h"

namespace sim {

bool isTitleText(const DrawnText& text) { return text.font == MENU_FONT_TITLE; }

// Anything above the middle of the plain and active scales counts as highlighted.
bool isActiveText(const DrawnText& text) {
    return text.scale > (MENU_SCALE_PLAIN + MENU_SCALE_ACTIVE) / 2;
}

MenuScreen readMenu(const Frame& frame) {
    MenuScreen screen;
    std::vector<DrawnText> entries;
    for (const DrawnText& text : frame.texts()) {
        if (isTitleText(text)) {
            screen.title = text.text;
        } else {
            entries.push_back(text);
        }
    }
    // Entries at the same height keep their drawing order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const DrawnText& a, const DrawnText& b) { return a.y < b.y; });
    for (const DrawnText& text : entries) {
        // The size before the push is this entry's index; if several are highlighted, the last
        // wins.
        if (isActiveText(text)) screen.active = static_cast<int>(screen.entries.size());
        screen.entries.push_back(text.text);
    }
    return screen;
}

}  // namespace sim
