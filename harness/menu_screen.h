// Reads one of Rolvanta's menus back from what a frame drew: the title (the text in font 1), the
// entry texts top to bottom, and which of them is highlighted (the one at the larger scale).
#pragma once

#include <string>
#include <vector>

#include "sim/world.h"

namespace harness {

struct MenuScreen {
    std::string title;
    std::vector<std::string> entries;
    int active = -1;
    bool open() const { return !title.empty(); }
};

MenuScreen readMenu(const sim::Frame& frame);

// How a drawn text reads: a menu's title, or its highlighted entry.
bool isTitleText(const sim::DrawnText& text);
bool isActiveText(const sim::DrawnText& text);

}  // namespace harness
