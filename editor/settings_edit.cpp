#include "editor/settings_edit.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "checker/ini_check.h"
#include "settings/settings_line.h"

namespace editor {

namespace {

constexpr std::string_view CRLF = "\r\n", LF = "\n";
constexpr char KEY_VALUE_SEPARATOR[] = ": ";
constexpr char FAVOURITE_VALUE_SEPARATOR = '=';

// One line of the file: where its text starts and ends, its line end not included.
struct LineSpan {
    std::size_t start, end;
};

// The file's lines as the plug-in reads them (SettingsLineSplitter): each ends at a line
// feed, without a carriage return before it, and holds at most SETTINGS_LINE_LIMIT bytes.
std::vector<LineSpan> linesOf(std::string_view bytes) {
    // Its buffer holds a whole line: too large for the stack.
    const auto splitter = std::make_unique<SettingsLineSplitter>();
    std::vector<LineSpan> lines;
    std::string_view rest = bytes, line;
    std::size_t start = 0;
    while (nextSettingsLine(*splitter, rest, line)) {
        lines.push_back({start, start + line.size()});
        start = bytes.size() - rest.size();
    }
    if (lastSettingsLine(*splitter, line)) lines.push_back({start, start + line.size()});
    return lines;
}

std::string_view textOf(std::string_view bytes, LineSpan line) {
    return bytes.substr(line.start, line.end - line.start);
}

// The last line for which `matches(SettingsLine)` holds, or none.
template <typename Matches>
const LineSpan* lastLine(std::string_view bytes, const std::vector<LineSpan>& lines,
                         Matches matches) {
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if (matches(readSettingsLine(textOf(bytes, *line)))) return &*line;
    }
    return nullptr;
}

std::string replaced(std::string_view bytes, std::size_t start, std::size_t end,
                     std::string_view with) {
    return std::string(bytes.substr(0, start)) + std::string(with) + std::string(bytes.substr(end));
}

// The file with `line` added at its end, after a line end if its last line has none.
std::string withLineAdded(std::string_view bytes, const std::string& line) {
    const std::string_view ending = lineEnding(bytes);
    std::string out(bytes);
    if (!out.empty() && out.back() != '\n') out += ending;
    return out + line + std::string(ending);
}

std::size_t afterBlanks(std::string_view text, std::size_t at) {
    while (at < text.size() && isSettingsBlank(text[at])) ++at;
    return at;
}

}  // namespace

std::vector<LineRole> lineRoles(std::string_view bytes) {
    std::vector<LineRole> roles;
    for (const LineSpan& line : linesOf(bytes)) {
        const SettingsLine read = readSettingsLine(textOf(bytes, line));
        roles.push_back({read.slot,
                         std::vector<int>(read.favorites, read.favorites + read.favoriteCount),
                         std::string(read.word)});
    }
    return roles;
}

FileProblem fileProblem(std::string_view bytes) {
    if (bytes.size() > SETTINGS_FILE_LIMIT) return FileProblem::TooLarge;
    if (tool::isUtf16(bytes)) return FileProblem::Utf16;
    std::size_t zeros = 0, controls = 0;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        zeros += byte == 0;
        controls += byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != 0;
    }
    if (zeros > 0 || controls * 20 > bytes.size()) return FileProblem::Binary;
    return FileProblem::None;
}

std::string_view lineEnding(std::string_view bytes) {
    const std::size_t feed = bytes.find('\n');
    if (feed == std::string_view::npos) return CRLF;
    return feed > 0 && bytes[feed - 1] == '\r' ? CRLF : LF;
}

std::string withKey(std::string_view bytes, int slot, std::int32_t code) {
    const std::string number = std::to_string(code);
    const std::vector<LineSpan> lines = linesOf(bytes);
    const LineSpan* line =
        lastLine(bytes, lines, [slot](const SettingsLine& read) { return read.slot == slot; });
    const std::string whole = std::string(KEY_BINDING_NAMES[slot]) + KEY_VALUE_SEPARATOR + number;
    if (line == nullptr) return withLineAdded(bytes, whole);
    const std::string_view text = textOf(bytes, *line);
    const SettingsLine read = readSettingsLine(text);
    if (read.value != ValueRead::Number || !read.hasColon)
        return replaced(bytes, line->start, line->end, whole);
    // The number stands after the ':' and its blanks, up to what follows its digits.
    const std::size_t start = afterBlanks(text, text.find(':') + 1);
    const std::size_t end = static_cast<std::size_t>(read.afterNumber.data() - text.data());
    return replaced(bytes, line->start + start, line->start + end, number);
}

std::string withFavourite(std::string_view bytes, int index, std::string_view name) {
    const std::vector<LineSpan> lines = linesOf(bytes);
    const LineSpan* line = lastLine(bytes, lines, [index](const SettingsLine& read) {
        return std::find(read.favorites, read.favorites + read.favoriteCount, index) !=
               read.favorites + read.favoriteCount;
    });
    const std::string whole =
        std::string(FAVORITE_KEY_NAMES[index]) + FAVOURITE_VALUE_SEPARATOR + std::string(name);
    if (line == nullptr) return withLineAdded(bytes, whole);
    const std::string_view text = textOf(bytes, *line);
    const SettingsLine read = readSettingsLine(text);
    if (!read.hasEquals) return replaced(bytes, line->start, line->end, whole);
    // The name is the first word after the '='; with none, it goes where that word would.
    const std::size_t start = read.word.empty()
                                  ? afterBlanks(text, text.find(FAVOURITE_VALUE_SEPARATOR) + 1)
                                  : static_cast<std::size_t>(read.word.data() - text.data());
    return replaced(bytes, line->start + start, line->start + start + read.word.size(), name);
}

}  // namespace editor
