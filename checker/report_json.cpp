/*
 * Turns a check report into one JSON object, or a file that could not be read into a smaller
 * object with an error in place of the lists. Small builders each make the JSON for one line,
 * button, favourite or finding, and the two public functions gather these under named fields. Both
 * start from the same file and exit code fields and end in the same printer, which writes to the
 * caller's stream.
 */
#include "checker/report.h"

#include <string_view>

#include "toolkit/json.h"
#include "toolkit/keys.h"

namespace tool {

namespace {

constexpr std::string_view FIELD_INDENT = "  ";
constexpr std::string_view ITEM_INDENT = "    ";

Json jsonLine(int line) { return line == 0 ? Json() : Json(line); }

Json lineJson(const LineReport& line) {
    Json out = {
        {"line", line.number},
        {"text", jsonText(line.text)},
        {"effects", jsonArray(line.effects.size(), [&](int i) { return line.effects[i]; })}};
    // The field is there only for a cut line; readers must take its absence as not cut.
    if (line.cut) out["cut"] = true;
    return out;
}

Json buttonJson(const ButtonReport& button, int slot) {
    // Without a line the button is unbound and its code means nothing, so code and key both stay
    // empty. A bound code that has no name leaves the key alone empty; the null pointer must not
    // reach Json as text.
    const char* key = button.line == 0 ? nullptr : keyName(button.code);
    return {{"name", KEY_BINDING_NAMES[slot]},
            {"code", button.line == 0 ? Json() : Json(button.code)},
            {"key", key == nullptr ? Json() : Json(key)},
            {"line", jsonLine(button.line)}};
}

Json favoriteJson(const FavoriteReport& favorite, int index) {
    return {{"number", favoriteNumber(index)},
            {"shown", jsonText(asTheGameSees(favorite.shown))},
            {"line", jsonLine(favorite.line)}};
}

// Beside its words, what a finding is about: buttons by name, favourites by number (1 for
// Model_1_FoV) and every line it concerns, `line` among them.
Json findingJson(const Finding& finding) {
    return {{"severity", severityName(finding.severity)},
            {"line", jsonLine(finding.line)},
            {"message", finding.message},
            {"buttons", jsonArray(finding.buttons.size(),
                                  [&](int i) { return KEY_BINDING_NAMES[finding.buttons[i]]; })},
            {"favourites", jsonArray(finding.favorites.size(),
                                     [&](int i) { return favoriteNumber(finding.favorites[i]); })},
            {"lines", finding.lines}};
}

// The object's start: the fields every report has.
Json reportStart(const std::string& file, int exitCode) {
    return {{"file", jsonText(file)}, {"exitCode", exitCode}};
}

// The report's fields a line each, and its arrays' items a line each, so that reports
// compare line by line.
void printByLines(const Json& report, std::ostream& out) {
    // The opening brace goes out with the first field and a comma before each later one, so no
    // comma trails. This needs at least one field, which reportStart provides.
    std::string_view fieldStart = "{\n";
    for (const auto& [name, value] : report.items()) {
        out << fieldStart << FIELD_INDENT << Json(name).dump() << ": ";
        fieldStart = ",\n";
        // An empty array is written whole here, since the loop below would print its closing
        // bracket without an opening one.
        if (!value.is_array() || value.empty()) {
            out << value.dump();
            continue;
        }
        std::string_view itemStart = "[\n";
        for (const Json& item : value) {
            out << itemStart << ITEM_INDENT << item.dump();
            itemStart = ",\n";
        }
        out << "\n" << FIELD_INDENT << "]";
    }
    out << "\n}\n";
}

}  // namespace

void printReportJson(const CheckReport& report, std::ostream& out) {
    Json json = reportStart(report.file, report.exitCode());
    json["lines"] =
        jsonArray(report.lines.size(), [&](int i) { return lineJson(report.lines[i]); });
    // Every slot gets an item, bound or not, so an item's position is its slot.
    json["buttons"] = jsonArray(KEY_BINDING_COUNT,
                                [&](int slot) { return buttonJson(report.buttons[slot], slot); });
    json["favourites"] = jsonArray(
        FAVORITE_COUNT, [&](int index) { return favoriteJson(report.favorites[index], index); });
    json["findings"] =
        jsonArray(report.findings.size(), [&](int i) { return findingJson(report.findings[i]); });
    printByLines(json, out);
}

void printUnreadableJson(const std::string& file, const std::string& error, int exitCode,
                         std::ostream& out) {
    Json json = reportStart(file, exitCode);
    json["error"] = jsonText(error);
    printByLines(json, out);
}

}  // namespace tool
