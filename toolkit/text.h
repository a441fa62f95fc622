// Text from users' files and from the plug-in, made safe to print: a NUL, an escape
// byte or a byte order mark shows as what it is instead of cutting or garbling a line,
// while UTF-8 text, such as a comment in the settings file, prints as written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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

// A count as the players' texts write it: in words up to twenty ("fifteen"), in digits
// above ("343") and below zero.
std::string numberWords(int count);

// The text between double quotes, printable, with '"' and '\' escaped by a backslash.
std::string quotedText(std::string_view text);

}  // namespace tool
