// One menu line: a filled rectangle with a caption on it, drawn for the current frame.
// Geometry is in screen pixels and scaled by the screen size queried for every line.
#pragma once

#include <cstdint>

#include "host/colour.h"

constexpr float MENU_LINE_LEFT = 10.0f;

// The menus' look. harness/menu_screen reads menus back by these, so they live only here.
constexpr Colour MENU_WHITE = {255, 255, 255, 255};
constexpr Colour MENU_RED = {195, 100, 90, 255};
constexpr Colour MENU_BLACK = {0, 0, 0, 255};

constexpr float MENU_SCALE_PLAIN = 0.35f;
constexpr float MENU_SCALE_ACTIVE = 0.4f;
constexpr float MENU_SCALE_TITLE = 0.5f;
constexpr std::int32_t MENU_FONT_ITEM = 0;
constexpr std::int32_t MENU_FONT_TITLE = 1;

void drawMenuLine(const char* caption, float lineWidth, float lineHeight, float lineTop,
                  float textLeft, bool active, bool title);
