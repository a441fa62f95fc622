// What the shared sources take from C++20's library and Emscripten 3.1.6's libc++ 13
// lacks: std::bit_cast, std::atomic_ref's relaxed load and store (the key table's), and
// std::to_chars of a float in its shortest form. Put before
// every file of the settings page's build (cmake/emscripten.cmake), and nowhere else.
// Each stands aside when the library has its own.
#pragma once

#include <atomic>
#include <bit>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

namespace std {

template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

// The part of atomic_ref that the key table uses, on the compiler's atomic builtins.
template <class T>
class atomic_ref {
public:
    static constexpr bool is_always_lock_free = __atomic_always_lock_free(sizeof(T), 0);
    explicit atomic_ref(T& object) : object_(&object) {}
    void store(T value, memory_order order) const {
        __atomic_store_n(object_, value, static_cast<int>(order));
    }
    T load(memory_order order) const { return __atomic_load_n(object_, static_cast<int>(order)); }

private:
    T* object_;
};

// As the standard's to_chars(first, last, value): the fewest significant digits that
// read back as the same float, written fixed or scientific, whichever is shorter
// (fixed on a tie).
inline to_chars_result to_chars(char* first, char* last, float value) {
    char scientific[32];
    int precision = 0;
    for (; precision < 9; ++precision) {
        std::snprintf(scientific, sizeof scientific, "%.*e", precision, static_cast<double>(value));
        if (std::strtof(scientific, nullptr) == value) break;
    }
    std::string text = scientific;
    if (value == value && value - value == 0) {  // finite: choose the shorter form
        const std::size_t e = text.find('e');
        const int exponent = std::atoi(text.c_str() + e + 1);
        const bool negative = text[0] == '-';
        std::string digits;
        for (std::size_t i = negative ? 1 : 0; i < e; ++i)
            if (text[i] != '.') digits += text[i];
        std::string fixed;
        if (exponent >= 0) {
            fixed = digits.size() > static_cast<std::size_t>(exponent) + 1
                        ? digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1)
                        : digits + std::string(exponent + 1 - digits.size(), '0');
        } else {
            fixed = "0." + std::string(-exponent - 1, '0') + digits;
        }
        char exponentText[8];
        std::snprintf(exponentText, sizeof exponentText, "e%c%02d", exponent < 0 ? '-' : '+',
                      exponent < 0 ? -exponent : exponent);
        std::string shortScientific =
            digits.substr(0, 1) + (digits.size() > 1 ? "." + digits.substr(1) : "") + exponentText;
        text = (negative ? "-" : "") +
               (fixed.size() <= shortScientific.size() ? fixed : shortScientific);
    }
    if (text.size() > static_cast<std::size_t>(last - first)) return {last, errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), errc()};
}

}  // namespace std

#endif
