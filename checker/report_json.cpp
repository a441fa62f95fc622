#include "checker/report.h"

#include <vector>

#include "toolkit/json.h"
#include "toolkit/keys.h"

namespace tool {

namespace {

constexpr std::string_view JSON_FIELD_INDENT = "  ";
constexpr std::string_view JSON_ITEM_INDENT = "    ";

std::string jsonLine(int line) { return line == 0 ? "null" : std::to_string(line); }

// A JSON array on one line, each item written by `item(value)`.
template <typename Item>
std::string jsonList(const std::vector<int>& values, Item item) {
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) out += (i == 0 ? "" : ", ") + item(values[i]);
    return out + "]";
}

// The object's opening and the fields every report starts with.
void printJsonStart(const std::string& file, int exitCode, std::ostream& out) {
    out << "{\n"
        << JSON_FIELD_INDENT << "\"file\": " << jsonString(file) << ",\n"
        << JSON_FIELD_INDENT << "\"exitCode\": " << exitCode;
}

// A field of the report's object: an array of `count` items, one a line, each written by
// `printItem(i)`.
template <typename PrintItem>
void printJsonArray(const char* name, std::size_t count, std::ostream& out, PrintItem printItem) {
    out << ",\n" << JSON_FIELD_INDENT << "\"" << name << "\": [";
    for (std::size_t i = 0; i < count; ++i) {
        out << (i == 0 ? "\n" : ",\n") << JSON_ITEM_INDENT;
        printItem(i);
    }
    out << "\n" << JSON_FIELD_INDENT << "]";
}

void printLine(const LineReport& line, std::ostream& out) {
    out << "{\"line\": " << line.number << ", \"text\": " << jsonString(line.text)
        << ", \"effects\": [";
    for (std::size_t e = 0; e < line.effects.size(); ++e)
        out << (e == 0 ? "" : ", ") << jsonString(line.effects[e]);
    out << "]" << (line.cut ? ", \"cut\": true" : "") << "}";
}

void printButton(const ButtonReport& button, int slot, std::ostream& out) {
    const char* key = button.line == 0 ? nullptr : keyName(button.code);
    out << "{\"name\": " << jsonString(KEY_BINDING_NAMES[slot])
        << ", \"code\": " << (button.line == 0 ? "null" : std::to_string(button.code))
        << ", \"key\": " << (key == nullptr ? "null" : jsonString(key))
        << ", \"line\": " << jsonLine(button.line) << "}";
}

void printFavorite(const FavoriteReport& favorite, int index, std::ostream& out) {
    out << "{\"number\": " << favoriteNumber(index)
        << ", \"shown\": " << jsonString(asTheGameSees(favorite.shown))
        << ", \"line\": " << jsonLine(favorite.line) << "}";
}

// Beside its words, what a finding is about: buttons by name, favourites by number (1 for
// Model_1_FoV) and every line it concerns, `line` among them.
void printFinding(const Finding& finding, std::ostream& out) {
    out << "{\"severity\": \"" << severityName(finding.severity)
        << "\", \"line\": " << jsonLine(finding.line)
        << ", \"message\": " << jsonString(finding.message) << ", \"buttons\": "
        << jsonList(finding.buttons, [](int slot) { return jsonString(KEY_BINDING_NAMES[slot]); })
        << ", \"favourites\": "
        << jsonList(finding.favorites,
                    [](int index) { return std::to_string(favoriteNumber(index)); })
        << ", \"lines\": " << jsonList(finding.lines, [](int line) { return std::to_string(line); })
        << "}";
}

}  // namespace

void printReportJson(const CheckReport& report, std::ostream& out) {
    printJsonStart(report.file, report.exitCode(), out);
    printJsonArray("lines", report.lines.size(), out,
                   [&](std::size_t i) { printLine(report.lines[i], out); });
    printJsonArray("buttons", KEY_BINDING_COUNT, out, [&](std::size_t slot) {
        printButton(report.buttons[slot], static_cast<int>(slot), out);
    });
    printJsonArray("favourites", FAVORITE_COUNT, out, [&](std::size_t index) {
        printFavorite(report.favorites[index], static_cast<int>(index), out);
    });
    printJsonArray("findings", report.findings.size(), out,
                   [&](std::size_t i) { printFinding(report.findings[i], out); });
    out << "\n}\n";
}

void printUnreadableJson(const std::string& file, const std::string& error, int exitCode,
                         std::ostream& out) {
    printJsonStart(file, exitCode, out);
    out << ",\n" << JSON_FIELD_INDENT << "\"error\": " << jsonString(error) << "\n}\n";
}

}  // namespace tool
