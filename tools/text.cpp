/*
 * Copies text byte by byte, writing bytes outside printable ASCII as hex escapes; quotedText adds
 * the quotes and backslashes around the same step.
 */
#include "tools/text.h"

#include <cstdio>

namespace tool {

namespace {

constexpr unsigned char FIRST_PRINTABLE = 0x20;
constexpr unsigned char DELETE = 0x7f;

void append(std::string& out, char c) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed.
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < FIRST_PRINTABLE || byte >= DELETE) {
        // Room for a backslash, 'x', two digits and the ending NUL: byte 0x1B gives \x1B.
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
        out += escaped;
    } else {
        out += c;
    }
}

}  // namespace

std::string printable(std::string_view text) {
    std::string out;
    for (const char c : text) append(out, c);
    return out;
}

std::string quotedText(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        append(out, c);
    }
    return out + "\"";
}

}  // namespace tool
