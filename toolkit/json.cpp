#include "toolkit/json.h"

#include <string>

#include "toolkit/text.h"

namespace tool {

namespace {

constexpr unsigned char FIRST_8_BIT = 0x80;

// A byte from 0x80 is two bytes of UTF-8: 110000xx 10xxxxxx.
std::string utf8FromLatin1(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < FIRST_8_BIT) {
            out += c;
        } else {
            out += static_cast<char>(0xC0 | byte >> 6);
            out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return out;
}

}  // namespace

Json jsonText(std::string_view text, JsonText as) {
    return as == JsonText::Latin1 ? utf8FromLatin1(text) : printable(text);
}

}  // namespace tool
