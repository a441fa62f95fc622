#include "tools/facts.h"

#include <utility>

#include "checker/ini_check.h"
#include "tools/fact_blocks.h"

namespace tool {

namespace {

// A start line is the first string, a block's name and the second, with nothing before or after,
// since startedBlock compares both ends of the line; an end line must equal BLOCK_END exactly.
constexpr std::string_view BLOCK_START = "<!-- facts: ";
constexpr std::string_view BLOCK_START_CLOSE = " -->";
constexpr std::string_view BLOCK_END = "<!-- /facts -->";

// A newline ends a line and does not start another, so "a" and "a" with a final newline give the
// same single line; empty lines in between are kept. fillFacts therefore has to look at the
// input's last byte itself.
std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

// The block name of a start marker line, or empty.
std::string_view startedBlock(std::string_view line) {
    // Requires at least one character of name between the markers. The length is tested first
    // because the subtraction below would wrap around on a shorter line. The result is a view into
    // `line`, so it must not outlive it.
    if (line.size() <= BLOCK_START.size() + BLOCK_START_CLOSE.size() ||
        line.substr(0, BLOCK_START.size()) != BLOCK_START ||
        line.substr(line.size() - BLOCK_START_CLOSE.size()) != BLOCK_START_CLOSE) {
        return {};
    }
    return line.substr(BLOCK_START.size(),
                       line.size() - BLOCK_START.size() - BLOCK_START_CLOSE.size());
}

std::string lineError(int line, const std::string& what) {
    return "line " + std::to_string(line) + ": " + what;
}

// How far fillFacts has come: the text so far, and the block whose end it looks for.
struct Filling {
    TextFormat format;
    const FactSources& sources;
    FilledText filled = {};
    const FactBlock* open = nullptr;
    // Kept for the messages that point back to where the block began.
    int openLine = 0;
    std::vector<std::string> committed = {};  // the open block's lines as the text has them
};

// A start marker opens its block: an error when one is open or none has its name.
std::string startBlock(Filling& filling, std::string_view name, const std::string& line,
                       int number) {
    // Blocks do not nest. After an error the state no longer matters, since fillFacts stops at the
    // first one.
    if (filling.open != nullptr) {
        return lineError(number, "a block starts inside block '" + std::string(filling.open->name) +
                                     "' of line " + std::to_string(filling.openLine));
    }
    filling.open = blockNamed(name);
    if (filling.open == nullptr)
        return lineError(number, "no block is named '" + std::string(name) + "'");
    filling.openLine = number;
    filling.committed.clear();
    // The marker goes into the output at once, while the lines after it wait in `committed` for
    // the end marker.
    filling.filled.text += line + "\n";
    return "";
}

// The end marker puts the open block as the tables give it in place of its committed
// lines, and notes it stale when they differ.
std::string endBlock(Filling& filling, const std::string& line, int number) {
    if (filling.open == nullptr)
        return lineError(number, "'" + std::string(BLOCK_END) + "' ends no block");
    const std::string generated = filling.open->make(filling.format, filling.sources);
    std::vector<std::string> generatedLines = linesOf(generated);
    // Lines are compared rather than bytes, so describeStale can show just those that differ.
    if (generatedLines != filling.committed) {
        filling.filled.stale.push_back(
            {filling.open->name, filling.openLine, filling.committed, std::move(generatedLines)});
    }
    // The generated text is written whether or not the block was stale. The makers end it with a
    // newline, which puts the end marker back on a line of its own.
    filling.filled.text += generated + line + "\n";
    filling.open = nullptr;
    return "";
}

// One line of the text, numbered from 1; an error message, or empty.
std::string takeLine(Filling& filling, const std::string& line, int number) {
    // Markers are looked for even inside an open block, so a second start becomes an error instead
    // of being collected as text, and the end marker is never taken for a committed line.
    const std::string_view name = startedBlock(line);
    if (!name.empty()) return startBlock(filling, name, line, number);
    if (line == BLOCK_END) return endBlock(filling, line, number);
    if (filling.open != nullptr)
        filling.committed.push_back(line);
    else
        filling.filled.text += line + "\n";
    return "";
}

}  // namespace

std::string readSample(std::string_view bytes, SettingsSnapshot& sample) {
    SettingsText text;
    text.bytes = bytes;
    // The texts quote the sample's favourite as written, whatever the game makes of it.
    const CheckReport report =
        checkSettings("", text, [](const std::string&) { return ModelChecks::Both; });
    for (int slot = 0; slot < KEY_BINDING_COUNT; ++slot) {
        if (report.buttons[slot].line == 0)
            return std::string("the sample gives ") + KEY_BINDING_NAMES[slot] + " no key";
        sample.bindings.keys[slot] = report.buttons[slot].code;
    }
    if (report.favorites[0].line == 0)
        return std::string("the sample gives ") + FAVORITE_KEY_NAMES[0] + " no name";
    for (int index = 0; index < FAVORITE_COUNT; ++index)
        sample.favorites[index] = report.favorites[index].shown;
    return "";
}
FilledText fillFacts(std::string_view text, TextFormat format, const FactSources& sources) {
    Filling filling{format, sources};
    const std::vector<std::string> lines = linesOf(text);
    std::string error;
    for (std::size_t index = 0; index < lines.size() && error.empty(); ++index)
        error = takeLine(filling, lines[index], static_cast<int>(index) + 1);
    if (error.empty() && filling.open != nullptr) {
        error = lineError(filling.openLine,
                          "block '" + std::string(filling.open->name) + "' has no end line");
    }
    if (!error.empty()) return {std::string(text), {}, error};
    // The last line ends as the input's does.
    if (!text.empty() && text.back() != '\n') filling.filled.text.pop_back();
    return std::move(filling.filled);
}

std::string describeStale(const StaleBlock& block) {
    const std::vector<std::string>& was = block.committed;
    const std::vector<std::string>& is = block.generated;
    // Counts the equal lines at the start and then at the end, so the report shows one span of
    // change: A B C against A X C leaves B and X. Equal lines between two separate changes fall in
    // that span and appear on both sides.
    std::size_t head = 0;
    while (head < was.size() && head < is.size() && was[head] == is[head]) ++head;
    std::size_t tail = 0;
    // The tail may not reach into the head, or one line would count twice: for A A against A the
    // head takes one line, the tail none, and one A is shown as removed.
    while (tail < was.size() - head && tail < is.size() - head &&
           was[was.size() - 1 - tail] == is[is.size() - 1 - tail]) {
        ++tail;
    }
    std::string out = "block '" + block.name + "' of line " + std::to_string(block.line) +
                      " differs from what the tables and the plug-in give:\n";
    for (std::size_t i = head; i < was.size() - tail; ++i) out += "  -" + was[i] + "\n";
    for (std::size_t i = head; i < is.size() - tail; ++i) out += "  +" + is[i] + "\n";
    return out;
}

}  // namespace tool
