// Text from users' files and from the plug-in, made safe to print: a NUL, an escape
// byte or a byte order mark shows as what it is instead of cutting or garbling a line,
// while UTF-8 text, such as a comment in the settings file, prints as written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tool {

// What some editors write at the start of a UTF-8 file.
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// The length of the valid UTF-8 character at the start of `text`, or 0 when its first
// byte does not start one.
std::size_t utf8Length(std::string_view text);

// The length of the character at the start of `text` when it prints as it is, 0 when it
// is to be escaped: a control byte, DEL, a byte order mark or a byte that starts no UTF-8
// character.
std::size_t printableLength(std::string_view text);

// True when `text` starts with a backslash that 'x' follows: written as it is, it would
// read as a byte's escape \xNN, so the backslash is escaped itself (\x5C).
bool readsAsAnEscape(std::string_view text);

// A byte as the four characters \xNN.
std::string byteEscape(char byte);

// UTF-8 characters as they are; control bytes, DEL, bytes that are not UTF-8, a byte order
// mark and a backslash before 'x' as \xNN.
std::string printable(std::string_view text);

// The same, in at most `maxColumns` columns (a character is one, an escape four), ending
// in "..." when something was left out; with the columns it takes.
struct Printable {
    std::string text;
    std::size_t columns = 0;
};
Printable printableColumns(std::string_view text, std::size_t maxColumns = SIZE_MAX);

// The players' English, as every tool's messages and texts write it.

// A count in words up to twenty ("fifteen"), in digits above ("343") and below zero.
std::string numberWords(int count);

// "a", "a and b", "a, b and c".
std::string listWords(const std::vector<std::string>& items);

// Rising numbers that follow each other, as one stretch: first to last.
struct NumberRun {
    int first;
    int last;
};
// A stretch of this many numbers or more is written by its ends ("8 to 15"), a shorter one
// number by number.
constexpr int SHORTEST_RUN = 3;

// The stretches of rising `numbers`, cut wherever follows(previous, next) fails.
template <typename Follows>
std::vector<NumberRun> stretchesOf(const std::vector<int>& numbers, Follows follows) {
    std::vector<NumberRun> out;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (out.empty() || !follows(numbers[i - 1], numbers[i]))
            out.push_back({numbers[i], numbers[i]});
        else
            out.back().last = numbers[i];
    }
    return out;
}
std::vector<NumberRun> stretchesOf(const std::vector<int>& numbers);  // each one more

// A stretch as a list writes it: one run of SHORTEST_RUN numbers or more, else each
// number a run of its own.
std::vector<NumberRun> listedRuns(NumberRun stretch);

// "8 to 15", or "3" for a run of one number; `label` words each end.
template <typename Label>
std::string runWords(NumberRun run, Label label) {
    return run.first == run.last ? label(run.first) : label(run.first) + " to " + label(run.last);
}
std::string runWords(NumberRun run);

// "3", "2 and 9", "1, 4 and 6", with runs of SHORTEST_RUN or more as "8 to 15".
std::string numbersWords(const std::vector<int>& numbers);

constexpr std::size_t BYTES_PER_KIB = 1024;
// "64 KiB", or "100 bytes" for a size not in whole KiB.
std::string sizeWords(std::size_t bytes);

// The number a player writes for the favourite at `index`: Model_1_FoV is index 0.
int favoriteNumber(int index);
// "favourite 3" for index 2.
std::string favoriteName(int index);
// "line 12".
std::string lineName(int number);

// True when `a` and `b` differ at most in the letter case of ASCII letters.
bool sameLetters(std::string_view a, std::string_view b);

// The text between double quotes, printable, with '"' and '\' escaped by a backslash.
std::string quotedText(std::string_view text);

}  // namespace tool
