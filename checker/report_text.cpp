/*
 * Writes the check report as text in four parts, in a fixed order: the file's lines, the buttons,
 * the favourites, and the findings with a closing count. Each part is printed by a function that
 * reads the report and writes straight to the stream, sharing only the padding helpers and the
 * column widths. A line number of 0 means that no line set the value, and shows as an unbound
 * button or an empty source column.
 */
#include "checker/report.h"

#include <algorithm>

#include "checker/button_words.h"
#include "settings/settings_line.h"
#include "toolkit/keys.h"
#include "toolkit/text.h"

namespace tool {

namespace {

// Columns of the text report.
constexpr std::size_t LINE_NUMBER_WIDTH = 5;
// Both the most columns shown of a line and the width it is padded to, so what follows starts in
// the same column on each row.
constexpr std::size_t SHOWN_LINE_COLUMNS = 34;
constexpr std::size_t BUTTON_NAME_WIDTH = 10;
constexpr std::size_t KEY_WIDTH = 16;
constexpr std::size_t FROM_WIDTH = 9;
constexpr std::size_t FAVORITE_NUMBER_WIDTH = 2;
constexpr std::size_t FAVORITE_NAME_WIDTH = 16;
constexpr std::string_view COLUMN_GAP = "  ";
constexpr std::string_view ROW_INDENT = "  ";

// What the report's lines say for a file whose lines are not listed, by FileKind.
constexpr const char* NOT_LISTED_WORDS[static_cast<int>(FileKind::Count)] = {"", "saved as UTF-16",
                                                                             "not text"};

// True for an empty text as well, which has no character to fail the test.
bool isBlankLine(std::string_view text) {
    return std::all_of(text.begin(), text.end(), isSettingsBlank);
}

// `text` followed by blanks up to `width` columns.
std::string padded(const std::string& text, std::size_t columns, std::size_t width) {
    // The widths are unsigned, so they are compared before subtracting: 20 columns in a width of
    // 16 add no blanks, where 16 - 20 would wrap to a huge count. A text that is too wide stays
    // whole and pushes the rest of its row right.
    return text + std::string(width > columns ? width - columns : 0, ' ');
}
// Counts a byte as a column, so it suits only text of one byte a character; otherwise pass the
// columns that printableColumns counted.
std::string padded(const std::string& text, std::size_t width) {
    return padded(text, text.size(), width);
}
// In a width of 5, "42" gets three blanks before it; a longer number is not cut.
std::string rightAligned(const std::string& text, std::size_t width) {
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

void printLines(const CheckReport& report, std::ostream& out) {
    out << "Lines\n";
    // Neither branch returns: the loop below still prints whatever lines the report holds.
    if (report.kind != FileKind::Text) {
        out << ROW_INDENT << "(" << NOT_LISTED_WORDS[static_cast<int>(report.kind)]
            << ", not listed: see the findings)\n";
    } else if (report.lines.empty()) {
        out << ROW_INDENT << "(the file is empty)\n";
    }
    for (const LineReport& line : report.lines) {
        const Printable text = printableColumns(line.text, SHOWN_LINE_COLUMNS);
        out << rightAligned(std::to_string(line.number), LINE_NUMBER_WIDTH) << COLUMN_GAP
            << padded(text.text, text.columns, SHOWN_LINE_COLUMNS) << COLUMN_GAP;
        // A line without effects still gets a word saying why, so no row ends without an
        // explanation.
        if (line.effects.empty())
            out << (isBlankLine(line.text) ? "blank" : "ignored: no key name");
        for (std::size_t i = 0; i < line.effects.size(); ++i)
            out << (i == 0 ? "" : "; ") << line.effects[i];
        out << (line.cut ? " [line cut]" : "") << "\n";
    }
}

void printButtons(const CheckReport& report, std::ostream& out) {
    out << "\nButtons\n";
    for (int slot = 0; slot < KEY_BINDING_COUNT; ++slot) {
        const ButtonReport& button = report.buttons[slot];
        // The code counts only when a line gave it, so the line is tested first.
        const std::string key = button.line == 0 ? "unbound" : describeKey(button.code);
        const std::string from = button.line == 0 ? "" : lineName(button.line);
        out << ROW_INDENT << padded(KEY_BINDING_NAMES[slot], BUTTON_NAME_WIDTH) << " "
            << padded(key, KEY_WIDTH) << " " << padded(from, FROM_WIDTH) << " "
            << BUTTON_PURPOSES[slot] << "\n";
    }
}

void printFavorites(const CheckReport& report, std::ostream& out) {
    out << "\nFavourites\n";
    for (int index = 0; index < FAVORITE_COUNT; ++index) {
        const FavoriteReport& favorite = report.favorites[index];
        const std::string number = std::to_string(favoriteNumber(index));
        const Printable name =
            printableColumns(favorite.shown.empty() ? "(empty)" : asTheGameSees(favorite.shown));
        std::string row = std::string(ROW_INDENT) + rightAligned(number, FAVORITE_NUMBER_WIDTH) +
                          std::string(COLUMN_GAP) +
                          padded(name.text, name.columns, FAVORITE_NAME_WIDTH) + " " +
                          (favorite.line == 0 ? "" : lineName(favorite.line));
        // A favourite that no line set would end in the blanks that pad its name. The row always
        // holds a digit, so there is a character to find and the erase never empties it.
        row.erase(row.find_last_not_of(' ') + 1);
        out << row << "\n";
    }
}

// The findings, and the count of errors and warnings, or that all is well.
void printFindings(const CheckReport& report, std::ostream& out) {
    int errors = 0, warnings = 0;
    if (!report.findings.empty()) out << "\nFindings\n";
    for (const Finding& finding : report.findings) {
        // The comparison adds 1 or 0. A finding of any other severity would be listed but not
        // counted, and the OK line could still follow it.
        errors += finding.severity == Severity::Error;
        warnings += finding.severity == Severity::Warning;
        out << ROW_INDENT << (finding.line > 0 ? lineName(finding.line) + ": " : "")
            << severityName(finding.severity) << ": " << finding.message << "\n";
    }
    out << "\n";
    // The claim that all buttons are bound rests on these counts alone, not on the buttons
    // themselves: it holds only as long as an unbound button brings an error or a warning.
    if (errors + warnings == 0) {
        out << "OK: all " << numberWords(KEY_BINDING_COUNT)
            << " buttons are bound and nothing is wrong.\n";
    } else {
        // One error and two warnings give "1 error, 2 warnings."; zero takes the plural.
        out << errors << (errors == 1 ? " error, " : " errors, ") << warnings
            << (warnings == 1 ? " warning.\n" : " warnings.\n");
    }
}

}  // namespace

void printReport(const CheckReport& report, std::ostream& out) {
    out << printable(report.file) << ", read as the plug-in reads it\n\n";
    printLines(report, out);
    printButtons(report, out);
    printFavorites(report, out);
    printFindings(report, out);
}

}  // namespace tool
