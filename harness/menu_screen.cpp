/*
 * Splits a frame's texts into title and entries by font, orders the entries by their y and finds
 * the highlighted one by scale. With two title texts the later drawn one wins.
 */
#include "harness/menu_screen.h"

#include <algorithm>

#include "menu/menu_line.h"

namespace harness {

bool isTitleText(const sim::DrawnText& text) { return text.font == MENU_FONT_TITLE; }

// Anything above the middle of the plain and active scales counts as highlighted.
bool isActiveText(const sim::DrawnText& text) {
    return text.scale > (MENU_SCALE_PLAIN + MENU_SCALE_ACTIVE) / 2;
}

MenuScreen readMenu(const sim::Frame& frame) {
    MenuScreen screen;
    std::vector<sim::DrawnText> entries;
    for (const sim::DrawnText& text : frame.texts()) {
        if (isTitleText(text)) {
            screen.title = text.text;
        } else {
            entries.push_back(text);
        }
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const sim::DrawnText& a, const sim::DrawnText& b) { return a.y < b.y; });
    for (const sim::DrawnText& text : entries) {
        // The size before the push is the index this entry is about to get. The lowest highlighted
        // entry wins; with none, active stays -1.
        if (isActiveText(text)) screen.active = static_cast<int>(screen.entries.size());
        screen.entries.push_back(text.text);
    }
    return screen;
}

}  // namespace harness
