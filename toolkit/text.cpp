/*
 * Turns raw bytes, counts and lists into words fit to print. utf8Length judges one character,
 * printableLength adds what must be escaped although it is valid, and printableColumns and
 * quotedText walk a text by those lengths, taking one byte whenever the length is 0 so that the
 * walk always moves on. For numbers, numbersWords cuts a rising list into stretches, breaks up the
 * short ones and joins the pieces with listWords.
 */
#include "toolkit/text.h"

#include <cctype>
#include <cstdio>
#include <iterator>

namespace tool {

namespace {

constexpr unsigned char FIRST_PRINTABLE = 0x20;
constexpr unsigned char DELETE = 0x7f;
constexpr std::string_view ELLIPSIS = "...";
constexpr std::size_t ESCAPE_COLUMNS = 4;  // \xNN

}  // namespace

std::string byteEscape(char byte) {
    char code[ESCAPE_COLUMNS + 1];
    // The cast matters where char is signed: the byte EF would otherwise widen to FFFFFFEF, and
    // the buffer would cut that to \xFF.
    std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned char>(byte));
    return code;
}

std::size_t printableLength(std::string_view text) {
    const unsigned char byte = static_cast<unsigned char>(text[0]);
    // The byte order mark is valid UTF-8 of three bytes, so it has to be caught before utf8Length
    // accepts it. Callers then escape EF alone, and BB and BF follow as bytes that start no
    // character. `text` must not be empty.
    if (byte < FIRST_PRINTABLE || byte == DELETE || text.starts_with(BYTE_ORDER_MARK)) return 0;
    return utf8Length(text);
}

std::size_t utf8Length(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length;
    // `least` is the smallest code that needs this many bytes. It turns away overlong forms: C0 80
    // decodes to 0, which is below 0x80, so the result is 0.
    char32_t code, least;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code < least || code > 0x10FFFF || surrogate ? 0 : length;
}

bool readsAsAnEscape(std::string_view text) { return text.starts_with("\\x"); }

Printable printableColumns(std::string_view text, std::size_t maxColumns) {
    Printable out;
    while (!text.empty()) {
        const std::size_t length = printableLength(text);
        // A backslash before 'x' is taken alone, so the text \x41 comes out as \x5Cx41 and cannot
        // be mistaken for an escaped byte.
        const bool escapes = length == 0 || readsAsAnEscape(text);
        const std::size_t taken = escapes ? 1 : length;
        const std::size_t columns = escapes ? ESCAPE_COLUMNS : 1;
        if (out.columns + columns + ELLIPSIS.size() > maxColumns && text.size() > taken) {
            out.text += ELLIPSIS;
            out.columns += ELLIPSIS.size();
            return out;
        }
        if (escapes) {
            out.text += byteEscape(text[0]);
        } else {
            out.text += text.substr(0, taken);
        }
        out.columns += columns;
        text.remove_prefix(taken);
    }
    return out;
}

std::string printable(std::string_view text) { return printableColumns(text).text; }

std::string numberWords(int count) {
    static constexpr const char* WORDS[] = {
        "zero",     "one",     "two",     "three",     "four",     "five",     "six",
        "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",   "thirteen",
        "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen", "twenty",
    };
    if (count >= 0 && count < static_cast<int>(std::size(WORDS))) return WORDS[count];
    return std::to_string(count);
}

std::string listWords(const std::vector<std::string>& items) {
    std::string out;
    // The first item is tested before the last, so a single item gets no " and ". An empty list
    // gives an empty string.
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return out;
}

std::vector<NumberRun> stretchesOf(const std::vector<int>& numbers) {
    return stretchesOf(numbers, [](int previous, int next) { return next == previous + 1; });
}

std::vector<NumberRun> listedRuns(NumberRun stretch) {
    if (stretch.last - stretch.first + 1 >= SHORTEST_RUN) return {stretch};
    std::vector<NumberRun> out;
    for (int number = stretch.first; number <= stretch.last; ++number)
        out.push_back({number, number});
    return out;
}

std::string runWords(NumberRun run) {
    return runWords(run, [](int number) { return std::to_string(number); });
}

std::string numbersWords(const std::vector<int>& numbers) {
    std::vector<std::string> parts;
    // 1, 2, 4, 5, 6 gives the stretches 1 to 2 and 4 to 6; the first is too short for a run, so
    // the words are "1, 2 and 4 to 6".
    for (const NumberRun stretch : stretchesOf(numbers)) {
        for (const NumberRun run : listedRuns(stretch)) parts.push_back(runWords(run));
    }
    return listWords(parts);
}

std::string sizeWords(std::size_t bytes) {
    return bytes % BYTES_PER_KIB == 0 ? std::to_string(bytes / BYTES_PER_KIB) + " KiB"
                                      : std::to_string(bytes) + " bytes";
}

int favoriteNumber(int index) { return index + 1; }

std::string favoriteName(int index) { return "favourite " + std::to_string(favoriteNumber(index)); }

std::string lineName(int number) { return "line " + std::to_string(number); }

bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // std::tolower is defined only for the values of an unsigned char and EOF, so a negative
        // char must be cast first.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::string quotedText(std::string_view text) {
    std::string out = "\"";
    while (!text.empty()) {
        // Doubling each backslash also keeps a written \x41 apart from an escaped byte, so
        // readsAsAnEscape is not needed here.
        if (text[0] == '"' || text[0] == '\\') out += '\\';
        const std::size_t length = printableLength(text);
        out += length == 0 ? byteEscape(text[0]) : std::string(text.substr(0, length));
        text.remove_prefix(length == 0 ? 1 : length);
    }
    return out + "\"";
}

}  // namespace tool
