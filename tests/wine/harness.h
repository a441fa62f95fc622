// A small check harness for the Windows runner: GoogleTest is not packaged for MinGW,
// and each scenario is a process of its own, so all it needs is checks that report
// where they failed and a count at the end.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace wine {

// Thrown by REQUIRE: the rest of the scenario cannot run.
struct ScenarioStopped {};

bool check(bool passed, const std::string& what, const char* file, int line);
// A failed check that the rest of the scenario cannot run past.
[[noreturn]] void stop(const std::string& what, const char* file, int line);
int checksRun();
int checksFailed();

inline std::string describe(const std::string& text) { return '"' + text + '"'; }
inline std::string describe(const char* text) { return describe(std::string(text)); }
template <typename Number>
std::string describe(const Number& number) {
    std::ostringstream out;
    out << number;
    return out.str();
}
inline std::string describe(const std::vector<std::string>& texts) {
    std::string out = "{";
    for (std::size_t i = 0; i < texts.size(); ++i) out += (i ? ", " : "") + describe(texts[i]);
    return out + "}";
}
inline std::string describe(const std::vector<std::uint64_t>& slots) {
    std::ostringstream out;
    out << "{" << std::hex;
    for (std::size_t i = 0; i < slots.size(); ++i) out << (i ? ", 0x" : "0x") << slots[i];
    out << "}";
    return out.str();
}

template <typename Actual, typename Expected>
bool checkEqual(const Actual& actual, const Expected& expected, const char* text, const char* file,
                int line) {
    if (actual == expected) return check(true, text, file, line);
    return check(false,
                 std::string(text) + "\n    actual:   " + describe(actual) +
                     "\n    expected: " + describe(expected),
                 file, line);
}

}  // namespace wine

#define CHECK(condition) ::wine::check(static_cast<bool>(condition), #condition, __FILE__, __LINE__)
#define CHECK_EQ(actual, expected) \
    ::wine::checkEqual((actual), (expected), #actual " == " #expected, __FILE__, __LINE__)
#define REQUIRE(condition)                                      \
    do {                                                        \
        if (!CHECK(condition)) throw ::wine::ScenarioStopped{}; \
    } while (false)
#define STOP(what) ::wine::stop((what), __FILE__, __LINE__)
