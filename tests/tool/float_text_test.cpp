// The trace's floats: written by the project's own code, since the settings page's C++
// library cannot write a float in its shortest form, and held here against the
// standard library's std::to_chars, which the Linux build has.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "harness/float_text.h"

namespace {

std::string standardText(float value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

float fromBits(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TEST(FloatText, WrittenAsTheStandardLibraryWritesIt) {
    using limits = std::numeric_limits<float>;
    for (const float value :
         {0.35f, 390.0f, 0.1f, -0.0f, 1e20f, 1e-5f, 123456.7f, 67108872.0f, limits::max(),
          limits::min(), limits::denorm_min(), limits::infinity(), -limits::infinity(),
          limits::quiet_NaN(), -limits::quiet_NaN()}) {
        EXPECT_EQ(harness::shortestFloatText(value), standardText(value)) << standardText(value);
    }
    // Each power of two and its neighbours, where the floats on either side stand at
    // different distances, twice: the second time each is asked again after a thousand
    // others, its text kept or not. Then bit patterns spread over all floats.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::uint32_t bits = 0x00800000; bits < 0x7f800000; bits += 0x00800000) {
            for (const std::uint32_t near : {bits, bits + 1, bits - 1, bits | 0x80000000}) {
                const float value = fromBits(near);
                ASSERT_EQ(harness::shortestFloatText(value), standardText(value))
                    << std::hex << near;
            }
        }
    }
    for (std::uint64_t bits = 0; bits < 0x7f800000; bits += 40009) {
        const float value = fromBits(static_cast<std::uint32_t>(bits));
        ASSERT_EQ(harness::shortestFloatText(value), standardText(value)) << std::hex << bits;
    }
}

}  // namespace
