// JSON strings, for the checker's report and the settings page: valid JSON whatever
// the bytes, so that any reader parses it.
#pragma once

#include <string>
#include <string_view>

namespace tool {

// How a text's bytes read as characters.
enum class JsonText {
    Utf8,    // UTF-8 characters as they are; a byte that is not UTF-8, and a backslash
             // before 'x', as the four characters \xNN, as the text report prints them
    Latin1,  // each byte one character: the plug-in's 8-bit texts
};

// `text` between double quotes; '"' and '\' escaped by a backslash, control bytes, DEL
// and (Latin1) bytes from 0x80 as \u00nn.
std::string jsonString(std::string_view text, JsonText as = JsonText::Utf8);

}  // namespace tool
