// Reads a menu back from what a frame drew: the title (the text in font 1), the entry
// texts top to bottom, and which of them is highlighted (the one at the larger scale).
#pragma once

#include <string>
#include <vector>

#include "sim/world.h"

namespace sim {

struct MenuScreen {
    std::string title;
    std::vector<std::string> entries;
    int active = -1;
    bool open() const { return !title.empty(); }
};

MenuScreen readMenu(const Frame& frame);

// How a drawn text reads: a menu's title, or its highlighted entry.
bool isTitleText(const DrawnText& text);
bool isActiveText(const DrawnText& text);

}  // namespace sim
