#include "editor/settings_edit.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "settings/settings_line.h"
#include "toolkit/text.h"

namespace editor {

namespace {

constexpr std::string_view CRLF = "\r\n", LF = "\n";
constexpr char KEY_VALUE_SEPARATOR[] = ": ";
constexpr char FAVOURITE_VALUE_SEPARATOR = '=';

// One line of the file: where its text starts, where the part the plug-in keeps of it
// ends, and where its text ends, its line end not included; not `whole` when its end lies
// past the bytes at hand, in the rest of the file.
struct LineSpan {
    std::size_t start, kept, end;
    bool whole;
};

// The line at `start`, of which the plug-in keeps `kept` bytes: its text ends before
// its line feed, or the file's end, and a carriage return just before either.
LineSpan lineAt(std::string_view bytes, std::size_t start, std::size_t kept, bool goesOn) {
    const std::size_t feed = bytes.find('\n', start);
    std::size_t end = std::min(feed, bytes.size());
    if (end > start && bytes[end - 1] == '\r') --end;
    return {start, start + kept, end, feed != std::string_view::npos || !goesOn};
}

// The lines in the first `limit` bytes, as the plug-in reads them (SettingsLineSplitter):
// each ends at a line feed, without a carriage return before it, and it keeps at most
// SETTINGS_LINE_LIMIT bytes of each.
std::vector<LineSpan> linesOf(std::string_view bytes, std::size_t limit, bool goesOn = false) {
    // Its buffer holds a whole line: too large for the stack.
    const auto splitter = std::make_unique<SettingsLineSplitter>();
    const std::string_view read = bytes.substr(0, limit);
    std::vector<LineSpan> lines;
    std::string_view rest = read, line;
    std::size_t start = 0;
    while (nextSettingsLine(*splitter, rest, line)) {
        lines.push_back(lineAt(bytes, start, line.size(), goesOn));
        start = read.size() - rest.size();
    }
    if (lastSettingsLine(*splitter, line))
        lines.push_back(lineAt(bytes, start, line.size(), goesOn));
    return lines;
}

std::string_view textOf(std::string_view bytes, LineSpan line) {
    return bytes.substr(line.start, line.kept - line.start);
}

// The settings as the plug-in reads them, each favourite as written. The game knows no
// model without a name, so a favourite that lines name but give no name holds
// FAVORITE_REJECTED; whether the game knows any other name is for the checker to say.
SettingsSnapshot readingOf(std::string_view bytes) {
    SettingsSnapshot reading;
    for (const LineSpan& line : linesOf(bytes, SETTINGS_FILE_LIMIT)) {
        applySettingsLine(readSettingsLine(textOf(bytes, line)), reading.bindings,
                          reading.favorites, [](const char* name) { return *name != '\0'; });
    }
    return reading;
}

// What the plug-in is to read once favourite `index` is named `name`: a favourite cleared
// holds FAVORITE_REJECTED, unless no line named it before.
SettingsSnapshot readingNamed(std::string_view bytes, int index, std::string_view name) {
    SettingsSnapshot reading = readingOf(bytes);
    std::string& favorite = reading.favorites[index];
    favorite = name.empty() && !favorite.empty() ? FAVORITE_REJECTED : name;
    return reading;
}

// The first of `edits` that the plug-in reads as `expected`; the file as it is when
// none does, as when the file's end lies past what the plug-in reads.
std::string firstReadRight(std::string_view bytes, const SettingsSnapshot& expected,
                           std::vector<std::string> edits) {
    for (std::string& edit : edits) {
        if (readingOf(edit) == expected) return std::move(edit);
    }
    return std::string(bytes);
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

// What the edits are given: the file's bytes, or its start.
struct FileBytes {
    std::string_view bytes;
    bool goesOn;
    // The plug-in skips what follows SETTINGS_FILE_LIMIT: nothing may move into its read.
    bool pastTheRead() const { return goesOn || bytes.size() > SETTINGS_FILE_LIMIT; }
};

// A shorter text padded with blanks, which end a number and a word, to `size`.
std::string paddedTo(std::string text, std::size_t size) {
    if (text.size() < size) text.resize(size, ' ');
    return text;
}

// The whole line, up to its line end, past what the plug-in keeps of it: no byte of the
// old line stays behind to be read as part of the new one. A line whose end is not at
// hand stays as it is.
std::string lineReplaced(FileBytes file, LineSpan line, std::string with) {
    if (!line.whole) return std::string(file.bytes);
    if (file.pastTheRead()) with = paddedTo(std::move(with), line.end - line.start);
    return replaced(file.bytes, line.start, line.end, with);
}

// `value` in place of the line's text from `from` to `to`. Where the plug-in skips bytes
// after those (a line or a file past its limit), a shorter value is padded, so that no
// skipped byte moves into the read.
std::string valueReplaced(FileBytes file, LineSpan line, std::size_t from, std::size_t to,
                          std::string value) {
    if (line.end > line.kept || file.pastTheRead()) value = paddedTo(std::move(value), to - from);
    return replaced(file.bytes, line.start + from, line.start + to, value);
}

// The file with `line` added at its end, after a line end if its last line has none.
std::string withLineAdded(std::string_view bytes, const std::string& line) {
    const std::string_view ending = lineEnding(bytes);
    std::string out(bytes);
    if (!out.empty() && out.back() != '\n') out += ending;
    return out + line + std::string(ending);
}

bool namesFavorite(const SettingsLine& read, int index) {
    return std::find(read.favorites, read.favorites + read.favoriteCount, index) !=
           read.favorites + read.favoriteCount;
}

std::size_t afterBlanks(std::string_view text, std::size_t at) {
    while (at < text.size() && isSettingsBlank(text[at])) ++at;
    return at;
}

}  // namespace

std::vector<LineRole> lineRoles(std::string_view bytes) {
    std::vector<LineRole> roles;
    for (const LineSpan& line : linesOf(bytes, bytes.size())) {
        const SettingsLine read = readSettingsLine(textOf(bytes, line));
        roles.push_back({read.slot,
                         std::vector<int>(read.favorites, read.favorites + read.favoriteCount),
                         std::string(read.word)});
    }
    return roles;
}

const char* const NAME_NOT_ONE_WORD =
    "Not written: a model name is one word, with no space or tab in it, as the plug-in reads "
    "only the first word after the '='.";
const char* const NAME_NOT_8_BIT =
    "Not written: Rolvanta.ini is 8-bit text, one byte a character (Latin-1), which cannot "
    "hold a character of this name.";

const char* const FILE_PROBLEM_WORDS[static_cast<int>(tool::FileKind::Count)] = {
    "",
    // In parentheses: the compiler takes pieces of one text for a missing comma otherwise.
    ("This page opens this file to look at only: its edits are 8-bit text, which written into "
     "a UTF-16 file would break it. Save the file as plain text first, as the checker says, or "
     "start from the sample."),
    ("This page opens this file to look at only: it is not text, and an edit would write a line "
     "into its bytes. Open the game folder's Rolvanta.ini, or start from the sample."),
};

std::string_view lineEnding(std::string_view bytes) {
    const std::size_t feed = bytes.find('\n');
    if (feed == std::string_view::npos) return CRLF;
    return feed > 0 && bytes[feed - 1] == '\r' ? CRLF : LF;
}

namespace {

// The last line read for the button rewritten: its number replaced, or the whole line
// when its value cannot be read.
std::string keyLineRewritten(FileBytes file, LineSpan line, const std::string& whole,
                             const std::string& number) {
    const std::string_view text = textOf(file.bytes, line);
    const SettingsLine read = readSettingsLine(text);
    if (read.value != ValueRead::Number || !read.hasColon) return lineReplaced(file, line, whole);
    // The number stands after the ':' and its blanks, up to what follows its digits.
    const std::size_t start = afterBlanks(text, text.find(':') + 1);
    const std::size_t end = static_cast<std::size_t>(read.afterNumber.data() - text.data());
    return valueReplaced(file, line, start, end, number);
}

// The last line that names the favourite rewritten: its name replaced (or put after its
// '='), or the whole line when it has no '='.
std::string favoriteLineRewritten(FileBytes file, LineSpan line, const std::string& whole,
                                  std::string_view name) {
    const std::string_view text = textOf(file.bytes, line);
    const SettingsLine read = readSettingsLine(text);
    if (!read.hasEquals) return lineReplaced(file, line, whole);
    // The name is the first word after the '='; with none, it goes where that word would.
    const std::size_t start = read.word.empty()
                                  ? afterBlanks(text, text.find(FAVOURITE_VALUE_SEPARATOR) + 1)
                                  : static_cast<std::size_t>(read.word.data() - text.data());
    // A name cleared takes the rest of the line along, where the next word would be read
    // as the name: not at hand when the line ends past it.
    if (name.empty() && !line.whole) return std::string(file.bytes);
    const std::size_t end = name.empty() ? line.end - line.start : start + read.word.size();
    return valueReplaced(file, line, start, end, std::string(name));
}

// The file with the edit's line added at its end, as the last choice: none when the end
// lies past the bytes at hand.
void addLineAdded(FileBytes file, const std::string& line, std::vector<std::string>& edits) {
    if (!file.goesOn) edits.push_back(withLineAdded(file.bytes, line));
}

}  // namespace

std::string withKey(std::string_view bytes, int slot, std::int32_t code, bool goesOn) {
    const FileBytes file{bytes, goesOn};
    const std::string number = std::to_string(code);
    const std::vector<LineSpan> lines = linesOf(bytes, SETTINGS_FILE_LIMIT, goesOn);
    const LineSpan* line =
        lastLine(bytes, lines, [slot](const SettingsLine& read) { return read.slot == slot; });
    const std::string whole = std::string(KEY_BINDING_NAMES[slot]) + KEY_VALUE_SEPARATOR + number;
    std::vector<std::string> edits;
    if (line != nullptr) edits.push_back(keyLineRewritten(file, *line, whole, number));
    addLineAdded(file, whole, edits);
    SettingsSnapshot expected = readingOf(bytes);
    expected.bindings.keys[slot] = code;
    return firstReadRight(bytes, expected, std::move(edits));
}

std::string withFavorite(std::string_view bytes, int index, std::string_view name, bool goesOn) {
    const FileBytes file{bytes, goesOn};
    const bool clearing = name.empty();
    const std::vector<LineSpan> lines = linesOf(bytes, SETTINGS_FILE_LIMIT, goesOn);
    // Clearing empties the last line that gives the favourite a word: one already without
    // a word names nothing.
    const LineSpan* line = lastLine(bytes, lines, [index, clearing](const SettingsLine& read) {
        return namesFavorite(read, index) && !(clearing && read.word.empty());
    });
    const std::string whole =
        std::string(FAVORITE_KEY_NAMES[index]) + FAVOURITE_VALUE_SEPARATOR + std::string(name);
    std::vector<std::string> edits;
    if (line != nullptr) edits.push_back(favoriteLineRewritten(file, *line, whole, name));
    // Clearing adds no line: one without a name leaves the favourite as it was.
    if (!clearing) addLineAdded(file, whole, edits);
    return firstReadRight(bytes, readingNamed(bytes, index, name), std::move(edits));
}

namespace {

// Runs of lines the room words name one by one; the rest are counted.
constexpr std::size_t MOST_RUNS_NAMED = 4;

using Edit = std::function<std::string(std::string_view)>;

bool setsNothing(std::string_view bytes, LineSpan line) {
    const SettingsLine read = readSettingsLine(textOf(bytes, line));
    return read.slot < 0 && read.favoriteCount == 0;
}

// The file without the first `count` of `lines`, each with its line end.
std::string without(std::string_view bytes, const std::vector<LineSpan>& lines, std::size_t count) {
    std::string out;
    std::size_t from = 0;
    for (std::size_t i = 0; i < count; ++i) {
        out += bytes.substr(from, lines[i].start - from);
        from = std::min(bytes.find('\n', lines[i].end), bytes.size() - 1) + 1;
    }
    return out + std::string(bytes.substr(from));
}

// "line 2", "lines 2 to 40, 45 and 50 to 60", for line numbers in rising order: the
// numbers of the first MOST_RUNS_NAMED stretches, then how many more.
std::string lineNumbersWords(const std::vector<int>& numbers) {
    std::vector<std::string> items;
    std::size_t named = 0;
    for (const tool::NumberRun stretch : tool::stretchesOf(numbers)) {
        if (items.size() >= MOST_RUNS_NAMED) break;
        for (const tool::NumberRun run : tool::listedRuns(stretch))
            items.push_back(tool::runWords(run));
        named += static_cast<std::size_t>(stretch.last - stretch.first + 1);
    }
    if (named < numbers.size()) items.push_back(std::to_string(numbers.size() - named) + " more");
    return (numbers.size() == 1 ? "line " : "lines ") + tool::listWords(items);
}

// An edit that does not fit in what the plug-in reads: the fewest lines that set nothing
// to remove, from the file's start, for `edit` of the rest to read as `expected`.
std::string roomWords(std::string_view bytes, const Edit& edit, const SettingsSnapshot& expected) {
    const std::vector<LineSpan> lines = linesOf(bytes, SETTINGS_FILE_LIMIT);
    std::vector<LineSpan> idle;
    std::vector<int> numbers;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!setsNothing(bytes, lines[i])) continue;
        idle.push_back(lines[i]);
        numbers.push_back(static_cast<int>(i) + 1);
    }
    const auto fits = [&](std::size_t count) {
        return readingOf(edit(without(bytes, idle, count))) == expected;
    };
    const std::string limit = "Not written: the plug-in reads only the first " +
                              tool::sizeWords(SETTINGS_FILE_LIMIT) +
                              " of the file, and with this change its settings would not fit "
                              "in them";
    if (idle.empty() || !fits(idle.size()))
        return limit +
               ". Remove settings you do not need in a text editor, then open the file again.";
    // The fewest that are enough, by halving: `enough` lines removed always fit.
    std::size_t enough = idle.size(), tooFew = 0;
    while (enough - tooFew > 1) {
        const std::size_t middle = tooFew + (enough - tooFew) / 2;
        (fits(middle) ? enough : tooFew) = middle;
    }
    numbers.resize(enough);
    return limit + ". Remove " + lineNumbersWords(numbers) +
           (enough == 1 ? " (it sets" : " (they set") +
           " nothing) in a text editor, then open the file again and make the change.";
}

constexpr char LINE_PAST_THE_PAGE[] =
    "Not written: the line that sets this runs on past the start of this long file, which is "
    "all that this page reads of it. Make the change in a text editor, then open the file "
    "again.";
constexpr char READ_AS_MORE[] =
    "Not written: the plug-in would read this name as a setting of its own too, as it holds "
    "the name of a button or another favourite. Choose another name.";

// Why clearing a favourite leaves the file as it was: another line still names it, the
// line names other favourites too, or it names this one after the name.
std::string clearingWords(std::string_view bytes, int index) {
    const std::vector<LineSpan> lines = linesOf(bytes, SETTINGS_FILE_LIMIT);
    std::vector<int> named;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const SettingsLine read = readSettingsLine(textOf(bytes, lines[i]));
        if (namesFavorite(read, index) && !read.word.empty())
            named.push_back(static_cast<int>(i) + 1);
    }
    if (named.size() > 1)
        return "Not cleared: " + lineNumbersWords(named) + " name " + tool::favoriteName(index) +
               ", and the plug-in would read an earlier one. Delete the lines you do not need in "
               "a text editor, then open the file again.";
    const std::string own = " Give " + tool::favoriteName(index) +
                            " a line of its own in a text editor, then open the file again.";
    if (!named.empty() &&
        readSettingsLine(textOf(bytes, lines[named.back() - 1])).favoriteCount == 1)
        return "Not cleared: " + lineNumbersWords(named) + " names " + tool::favoriteName(index) +
               " after the name it gives it, which clearing would take along." + own;
    return "Not cleared: " + lineNumbersWords(named) +
           " names other favourites too, which would lose their name." + own;
}

// What the menu shows for a favourite just cleared, which held `word` before; none when
// the file was left as it was.
std::string clearedWords(std::string_view bytes, int index, const std::string& word) {
    const std::string menu =
        "the favourites menu shows \"" + std::string(FAVORITE_REJECTED) + "\" for it";
    if (!word.empty())
        return "Cleared " + tool::favoriteName(index) + ": from the game's next start " + menu +
               "; a game already running keeps " + word + " until then.";
    const bool named =
        lastLine(bytes, linesOf(bytes, SETTINGS_FILE_LIMIT), [index](const SettingsLine& read) {
            return namesFavorite(read, index);
        }) != nullptr;
    return named ? "The file gives " + tool::favoriteName(index) + " no name: " + menu + "."
                 : "No line names " + tool::favoriteName(index) +
                       ": the favourites menu shows an empty line for it.";
}

// Why naming favourite `index` `name` leaves the file as it was, and what to do.
std::string favoriteRefusal(std::string_view bytes, bool goesOn, int index, std::string_view name,
                            const SettingsSnapshot& expected) {
    if (std::any_of(name.begin(), name.end(), isSettingsBlank)) return NAME_NOT_ONE_WORD;
    if (name.empty()) return clearingWords(bytes, index);
    SettingsSnapshot alone = readingOf("");
    alone.favorites[index] = name;
    if (readingOf(withFavorite("", index, name)) != alone) return READ_AS_MORE;
    return roomWords(
        bytes,
        [index, name, goesOn](std::string_view file) {
            return withFavorite(file, index, name, goesOn);
        },
        expected);
}

Edited outcome(std::string edited, const SettingsSnapshot& expected) {
    const bool made = readingOf(edited) == expected;
    return {std::move(edited), made, ""};
}

}  // namespace

Edited keyEdited(std::string_view bytes, int slot, std::int32_t code, bool goesOn) {
    SettingsSnapshot expected = readingOf(bytes);
    expected.bindings.keys[slot] = code;
    Edited edited = outcome(withKey(bytes, slot, code, goesOn), expected);
    // Made on the start as a whole file, the edit rewrites a line that ends past it.
    if (!edited.made && goesOn && readingOf(withKey(bytes, slot, code)) == expected) {
        edited.words = LINE_PAST_THE_PAGE;
    } else if (!edited.made) {
        edited.words = roomWords(
            bytes,
            [slot, code, goesOn](std::string_view file) {
                return withKey(file, slot, code, goesOn);
            },
            expected);
    }
    return edited;
}

Edited favoriteEdited(std::string_view bytes, int index, std::string_view name, bool goesOn) {
    const SettingsSnapshot before = readingOf(bytes);
    const SettingsSnapshot expected = readingNamed(bytes, index, name);
    Edited edited = outcome(withFavorite(bytes, index, name, goesOn), expected);
    if (edited.made && name.empty()) {
        const bool changed = edited.file != bytes;
        edited.words = clearedWords(bytes, index, changed ? before.favorites[index] : "");
    } else if (!edited.made && goesOn && readingOf(withFavorite(bytes, index, name)) == expected) {
        edited.words = LINE_PAST_THE_PAGE;
    } else if (!edited.made) {
        edited.words = favoriteRefusal(bytes, goesOn, index, name, expected);
    }
    return edited;
}

}  // namespace editor
