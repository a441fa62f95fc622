#include "harness/float_text.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace harness {

namespace {

// Nine significant digits tell any two floats apart.
constexpr int MOST_FLOAT_DIGITS = 9;

// A finite float in scientific form, its digits without the point: digits[0] is in
// the place of 10^exponent.
struct Decimal {
    bool negative;
    std::string digits;
    int exponent;
};

// The value with `digits` significant digits, as printf's %e writes it.
std::string scientificText(float value, int digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
    return text;
}

// `scientific` one unit further from zero in its last digit, as printf's %e writes it.
std::string nextOut(const std::string& scientific) {
    std::string text = scientific;
    std::size_t i = text.find('e');
    while (i-- > 0) {
        if (text[i] == '.') continue;
        if (text[i] == '-') break;
        if (text[i] != '9') {
            ++text[i];
            return text;
        }
        text[i] = '0';
    }
    return scientific;  // 9.99e+N: no n-digit number is further out
}

bool readsBackAs(const std::string& text, float value) {
    return std::strtof(text.c_str(), nullptr) == value;
}

// The first text, by number of digits, that reads back as the value. Nearer zero than a
// power of two the floats stand twice as close as beyond it, so there the nearest n-digit
// number may read back as another float while the next one out reads back as the value.
std::string shortestScientific(float value) {
    std::string text;
    for (int digits = 1; digits <= MOST_FLOAT_DIGITS; ++digits) {
        text = scientificText(value, digits);
        if (readsBackAs(text, value)) break;
        const std::string further = nextOut(text);
        if (std::fabs(std::strtof(text.c_str(), nullptr)) < std::fabs(value) &&
            readsBackAs(further, value))
            return further;
    }
    return text;
}

Decimal decimalOf(const std::string& scientific) {
    const std::size_t e = scientific.find('e');
    Decimal decimal{scientific[0] == '-', "", std::atoi(scientific.c_str() + e + 1)};
    for (std::size_t i = decimal.negative ? 1 : 0; i < e; ++i) {
        if (scientific[i] != '.') decimal.digits += scientific[i];
    }
    return decimal;
}

// A whole number is written with all its digits, as printf's %.0f writes it: 67108872,
// not the shortest digits' 67108870.
std::string fixedForm(const Decimal& decimal, float value) {
    const std::string& digits = decimal.digits;
    if (decimal.exponent < 0) return "0." + std::string(-decimal.exponent - 1, '0') + digits;
    const std::size_t whole = static_cast<std::size_t>(decimal.exponent) + 1;
    if (digits.size() > whole) return digits.substr(0, whole) + "." + digits.substr(whole);
    char text[48];
    std::snprintf(text, sizeof text, "%.0f", std::fabs(static_cast<double>(value)));
    return text;
}

// As printf's %e writes it: a sign and at least two digits in the exponent.
std::string scientificForm(const Decimal& decimal) {
    const std::string& digits = decimal.digits;
    char exponent[8];
    std::snprintf(exponent, sizeof exponent, "e%+03d", decimal.exponent);
    return digits.substr(0, 1) + (digits.size() > 1 ? "." + digits.substr(1) : "") + exponent;
}

std::string finiteText(float value) {
    const std::string scientific = shortestScientific(value);
    const Decimal decimal = decimalOf(scientific);
    const std::string fixed = fixedForm(decimal, value);
    const std::string shortScientific = scientificForm(decimal);
    return (decimal.negative ? "-" : "") +
           (fixed.size() <= shortScientific.size() ? fixed : shortScientific);
}

// Writing a float and reading it back go through long double in the C library, which
// WebAssembly works out in software, slowly; the settings page's preview writes the same
// few dozen floats every frame. So the latest texts are kept, by the float's bits.
constexpr std::size_t KEPT_TEXTS = 256;
constexpr std::uint32_t NO_FLOAT = 0x7fc00000;  // a NaN's bits, never kept

struct KeptText {
    std::uint32_t bits = NO_FLOAT;
    std::string text;
};

KeptText& keptTextOf(std::uint32_t bits) {
    thread_local std::array<KeptText, KEPT_TEXTS> kept;
    // Fibonacci hashing: short decimals differ in their high bits, not their low ones.
    return kept[(bits * 2654435769u) >> 24];
}
static_assert(KEPT_TEXTS == 1u << (32 - 24));

}  // namespace

std::string shortestFloatText(float value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    KeptText& kept = keptTextOf(bits);
    if (kept.bits != bits) kept = {bits, finiteText(value)};
    return kept.text;
}

}  // namespace harness
