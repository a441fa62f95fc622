// A colour as the game takes it and the tools draw it: red, green, blue and opacity, each
// 0 to 255 when the plug-in gives it (a native's argument is any 32-bit number, which the
// tools clamp when they draw).
#pragma once

#include <cstdint>

struct Colour {
    std::int32_t red, green, blue, alpha;
    bool operator==(const Colour&) const = default;
};
