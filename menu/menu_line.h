// One menu line: a filled rectangle with a caption on it, drawn for the current frame.
// Geometry is in screen pixels and scaled by the screen size queried for every line.
#pragma once

constexpr float MENU_LINE_LEFT = 10.0f;

void drawMenuLine(const char* caption, float lineWidth, float lineHeight, float lineTop,
                  float textLeft, bool active, bool title);
