// A float as the fewest significant digits that read back as the same float.
#pragma once

#include <string>

namespace harness {

// Those digits written fixed or scientific, whichever is shorter (fixed on a tie): "0.35",
// "390", "1e+20", "-0", "inf", "nan".
std::string shortestFloatText(float value);

}  // namespace harness
