// JSON for the checker's report and the settings page, written with the nlohmann JSON
// library. Its strings are UTF-8, so every text of bytes from a file or the plug-in goes
// in through jsonText, whatever its bytes, and any reader parses what comes out; words
// already made printable (a finding's message) go in as they are, escaped once.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>

namespace tool {

// An object keeps its fields in the order they were set.
using Json = nlohmann::ordered_json;

// How a text's bytes read as characters.
enum class JsonText {
    Printable,  // as the text report prints it (printable, toolkit/text.h): control
                // bytes, bytes that are not UTF-8 and a backslash before 'x' as \xNN
    Latin1,     // each byte one character: the plug-in's 8-bit texts
};

// `text` as a JSON string.
Json jsonText(std::string_view text, JsonText as = JsonText::Printable);

// An array of `count` items, the i-th as `item(i)` gives it.
template <typename Item>
Json jsonArray(std::size_t count, Item item) {
    Json out = Json::array();
    for (std::size_t i = 0; i < count; ++i) out.push_back(item(static_cast<int>(i)));
    return out;
}

}  // namespace tool
