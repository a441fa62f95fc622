// JSON for the checker's report and the settings page, written with the nlohmann JSON
// library. Its strings are UTF-8, so every text goes in through jsonText, whatever its
// bytes, and any reader parses what comes out.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>

namespace tool {

// An object keeps its fields in the order they were set.
using Json = nlohmann::ordered_json;

// How a text's bytes read as characters.
enum class JsonText {
    Utf8,    // UTF-8 characters as they are; a byte that is not UTF-8, and a backslash
             // before 'x', as the four characters \xNN, as the text report prints them
    Latin1,  // each byte one character: the plug-in's 8-bit texts
};

// `text` as a JSON string.
Json jsonText(std::string_view text, JsonText as = JsonText::Utf8);

// An array of `count` items, the i-th as `item(i)` gives it.
template <typename Item>
Json jsonArray(std::size_t count, Item item) {
    Json out = Json::array();
    for (std::size_t i = 0; i < count; ++i) out.push_back(item(static_cast<int>(i)));
    return out;
}

}  // namespace tool
