#include "toolkit/json.h"

#include <cstdio>

#include "toolkit/text.h"

namespace tool {

namespace {

constexpr unsigned char FIRST_PRINTABLE = 0x20, DELETE = 0x7F, FIRST_8_BIT = 0x80;

// How many bytes of `text` make its first character, 0 when its first byte is none.
std::size_t characterLength(std::string_view text, JsonText as) {
    if (as == JsonText::Latin1) return 1;
    return utf8Length(text);
}

}  // namespace

std::string jsonString(std::string_view text, JsonText as) {
    std::string out = "\"";
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text[0]);
        const std::size_t length = characterLength(text, as);
        char escaped[8];
        if (length == 0 || (as == JsonText::Utf8 && readsAsAnEscape(text))) {
            std::snprintf(escaped, sizeof escaped, "\\\\x%02X", byte);
            out += escaped;
        } else if (byte == '"' || byte == '\\') {
            out += '\\';
            out += text[0];
        } else if (byte < FIRST_PRINTABLE || byte == DELETE ||
                   (as == JsonText::Latin1 && byte >= FIRST_8_BIT)) {
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += text.substr(0, length);
        }
        text.remove_prefix(length == 0 ? 1 : length);
    }
    return out + "\"";
}

}  // namespace tool
