/*
 * Writes named blocks of text about the menu, its keys and its timing, as Markdown or as plain
 * text. blockNamed finds an entry of BLOCKS, whose function takes the format and the FactSources.
 * The figures come from the program's own constants and tables, from the sample settings and from
 * measured times, so the sentences follow when those change. Prose passes through paragraph or
 * bullet to wrapped, which breaks it at spaces; glued hides the spaces that must not break until
 * the lines are set. The key tables are laid out by keysBlock and keyCodesBlock themselves.
 */
#include "tools/fact_blocks.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "checker/button_words.h"
#include "checker/ini_check.h"
#include "checker/report.h"
#include "checker/shared_keys.h"
#include "host/hostlib.h"
#include "host/settings_file.h"
#include "menu/categories.h"
#include "sim/host.h"
#include "toolkit/arguments.h"
#include "toolkit/keys.h"
#include "toolkit/text.h"
#include "vehicles/catalogue.h"
#include "vehicles/spawn.h"

namespace tool {

namespace {

// The widths the texts' paragraphs are wrapped to.
constexpr std::size_t MARKDOWN_WIDTH = 90;
constexpr std::size_t PLAIN_WIDTH = 86;

// Joins words that a line must not part ("16 KiB"); a space once wrapped.
constexpr char GLUE = '\x1f';
// More than the number in any key's name ("F24", "Numpad9").
constexpr int LARGEST_KEY_COUNT = 999;

// Applies to wrapped prose only; the rows of a Markdown table stay on one line however long they
// are.
std::size_t widthOf(TextFormat format) {
    return format == TextFormat::Markdown ? MARKDOWN_WIDTH : PLAIN_WIDTH;
}

// A name or a line as the player types it: code-formatted in Markdown.
std::string typed(std::string_view text, TextFormat format) {
    return format == TextFormat::Markdown ? "`" + std::string(text) + "`" : std::string(text);
}

// "Select" for bSelect, opening a sentence: the name without its "b".
std::string buttonWordOpening(int slot) { return KEY_BINDING_NAMES[slot] + 1; }

// "select" for bSelect, as the texts' prose names the buttons.
std::string buttonWord(int slot) {
    // Works on a copy and lowers the first letter alone, so any capital further on in a name stays
    // as it is.
    std::string word = buttonWordOpening(slot);
    word[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(word[0])));
    return word;
}

// Words that a line must not part.
std::string glued(std::string words) {
    // GLUE takes one byte, as the space does, so wrapped measures a line at the length it will
    // have in the end.
    std::replace(words.begin(), words.end(), ' ', GLUE);
    return words;
}

}  // namespace

std::string durationWords(std::uint32_t ms) {
    // Doubling avoids the rounding that halving SECOND_MS could bring. With a second of 1000 ms,
    // 500 gives "half a second", 3000 "three seconds" and 1500 "1500 ms".
    if (ms * 2 == SECOND_MS) return "half a second";
    if (ms == SECOND_MS) return "one second";
    // The first test keeps 0, which divides evenly too, from reading as "zero seconds"; it falls
    // through to "0 ms".
    if (ms > SECOND_MS && ms % SECOND_MS == 0)
        return numberWords(static_cast<int>(ms / SECOND_MS)) + " seconds";
    return std::to_string(ms) + " ms";
}

std::string turnWords(float degrees) {
    constexpr float QUARTER_TURN = 90.0f;
    // The exact comparison works because 90 has an exact float value. Other angles lose their
    // fraction: 45.7 gives "45 degrees".
    if (degrees == QUARTER_TURN) return "a quarter turn";
    return std::to_string(static_cast<int>(degrees)) + " degrees";
}

std::string timesASecond(Interval interval) {
    // Wide enough that a small change to one of the waits behind a figure keeps its words.
    constexpr struct {
        std::uint32_t shortestMs, longestMs;
        const char* words;
    } RATES[] = {
        {0, 100, "ten times a second or more"},
        {100, 350, "several times a second"},
        {350, SECOND_MS, "one to three times a second"},
        {SECOND_MS, UINT32_MAX, "once a second or less"},
    };
    // The first row that holds the whole interval wins, so 120 to 300 ms is "several times a
    // second". Rows share their borders, and an interval of exactly 100 ms takes the earlier one.
    // One that straddles a border, such as 80 to 120 ms, fits no row and is given in figures.
    for (const auto& rate : RATES) {
        if (interval.shortestMs >= rate.shortestMs && interval.longestMs <= rate.longestMs)
            return rate.words;
    }
    return "every " + std::to_string(interval.shortestMs) + " to " +
           std::to_string(interval.longestMs) + " ms";
}

namespace {

// `text` wrapped to `width`, its first line after `first` and the others after `rest`.
std::string wrapped(std::string_view text, std::size_t width, std::string_view first,
                    std::string_view rest) {
    // `out` gathers the whole text while `line` repeats only the current line, prefix included, to
    // measure it. Lengths are in bytes, so a character outside ASCII counts for more than one.
    std::string out(first), line(first);
    bool lineEmpty = true;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
        // The 1 is the space before the word. At width 10, "- ab cde" has 8 characters and "fghi"
        // would make 13, so it opens a new line. A word too long for the width is not cut: with
        // lineEmpty set, it goes on the line as it is.
        if (!lineEmpty && line.size() + 1 + word.size() > width) {
            out += "\n";
            out += rest;
            line = rest;
            lineEmpty = true;
        }
        if (!lineEmpty) {
            out += ' ';
            line += ' ';
        }
        out += word;
        line += word;
        lineEmpty = false;
    }
    // Done last, when the breaks are chosen, so the spaces restored here cannot part a line.
    std::replace(out.begin(), out.end(), GLUE, ' ');
    return out + "\n";
}

std::string paragraph(std::string_view text, TextFormat format) {
    return wrapped(text, widthOf(format), "", "");
}

// The later lines are indented by two spaces, the width of "- ", which keeps them inside the list
// item in Markdown.
std::string bullet(std::string_view text, TextFormat format) {
    return wrapped(text, widthOf(format), "- ", "  ");
}

// Only ever adds spaces: a text already as wide as the column, or wider, comes back whole.
std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

std::string keyLine(const SettingsSnapshot& sample, int slot) {
    // Written as a line of the settings file, such as "bUp: 38" when the sample gives that button
    // 38.
    return std::string(KEY_BINDING_NAMES[slot]) + ": " + std::to_string(sample.bindings.keys[slot]);
}

std::string keyLabel(std::int32_t code) {
    const char* name = keyName(code);
    // keyName returns null for a code without a name, and a std::string must not be made from
    // null.
    return name == nullptr ? "no name" : name;
}

std::string menuBlock(TextFormat format, const FactSources&) {
    return paragraph("The menu, titled \"" + std::string(titleWords(MAIN_MENU_TITLE)) +
                         "\", holds " + numberWords(VEHICLE_GROUP_COUNT) + " vehicle categories (" +
                         numberWords(CATALOGUE_PAGE_COUNT) + " pages, " +
                         std::to_string(catalogueModelCount()) + " models) and " +
                         numberWords(FAVORITE_COUNT) + " favourites of your own.",
                     format);
}

std::string keysBlock(TextFormat format, const FactSources& sources) {
    const SettingsSnapshot& sample = sources.sample;
    std::string out;
    if (format == TextFormat::Markdown) {
        out = "| Line | Key | What the key does |\n|---|---|---|\n";
        // `slot` indexes the names, the sample's keys and BUTTON_SENTENCES alike, so the three
        // must keep the same order.
        for (int slot = 0; slot < KEY_BINDING_COUNT; ++slot) {
            out += "| " + typed(keyLine(sample, slot), format) + " | " +
                   typed(keyLabel(sample.bindings.keys[slot]), format) + " | " +
                   BUTTON_SENTENCES[slot] + " |\n";
        }
        return out;
    }
    // Plain text needs two passes: the first finds the widest entry of each column, the second
    // pads to it.
    std::size_t lineWidth = 0, keyWidth = 0;
    for (int slot = 0; slot < KEY_BINDING_COUNT; ++slot) {
        lineWidth = std::max(lineWidth, keyLine(sample, slot).size());
        keyWidth = std::max(keyWidth, keyLabel(sample.bindings.keys[slot]).size());
    }
    const std::string indent(2, ' ');
    for (int slot = 0; slot < KEY_BINDING_COUNT; ++slot) {
        // The lead holds both columns, each followed by a gap of at least three spaces. If
        // "bActivate: 115" is the widest line, the key's name starts after 2 + 14 + 3 = 19
        // characters. Spaces as long as the lead go before a sentence's later lines, so that it
        // stays in its own column.
        const std::string lead = indent + padded(keyLine(sample, slot), lineWidth + 3) +
                                 padded(keyLabel(sample.bindings.keys[slot]), keyWidth + 3);
        out += wrapped(BUTTON_SENTENCES[slot], PLAIN_WIDTH, lead, std::string(lead.size(), ' '));
    }
    return out;
}

bool isListed(std::int32_t code) {
    const char* name = keyName(code);
    // Null is ruled out before the first letter is read. Keys whose names start with a digit or a
    // sign are left out, as are the mouse buttons.
    return name != nullptr && !isMouseButton(code) &&
           std::isalpha(static_cast<unsigned char>(name[0])) != 0;
}

// True when `next`'s name follows `code`'s as the next of a count: "F9" and "F10", "A"
// and "B".
bool countsOn(std::int32_t code, std::int32_t next) {
    // Both codes must have names, since a string_view made from null is undefined. listedKeys sees
    // to that by passing only codes that isListed accepts.
    const std::string_view name = keyName(code), nextName = keyName(next);
    if (name.size() == 1 && nextName.size() == 1) return nextName[0] == name[0] + 1;
    const auto stem = [](std::string_view text) {
        // Cuts the digits off the end: "Numpad9" gives "Numpad". For a name made of digits alone
        // the search finds nothing, npos + 1 wraps to 0 and the stem is empty.
        return text.substr(0, text.find_last_not_of("0123456789") + 1);
    };
    // A stem as long as its name means that no digits end it, so word names such as "Left" do not
    // count on.
    if (stem(name) != stem(nextName) || stem(name).size() == name.size() ||
        stem(nextName).size() == nextName.size()) {
        return false;
    }
    int number = 0, nextNumber = 0;
    // Compared as numbers, not as text, so that "F9" leads on to "F10": the stem is "F" for both,
    // and 10 is 9 + 1.
    return readNumber(name.substr(stem(name).size()), 0, LARGEST_KEY_COUNT, number) &&
           readNumber(nextName.substr(stem(nextName).size()), 0, LARGEST_KEY_COUNT, nextNumber) &&
           nextNumber == number + 1;
}

std::string runLabel(const KeyRun& run, TextFormat format) {
    // Each end is formatted by itself, so in Markdown the " to " between them stays outside the
    // code marks.
    return runWords(run, [format](int code) { return typed(keyLabel(code), format); });
}

std::string runCodes(const KeyRun& run) { return runWords(run); }

std::string keyCodesBlock(TextFormat format, const FactSources&) {
    const std::vector<KeyRun> keys = listedKeys();
    // The list runs down the left half and then down the right one. Rounding up gives the left
    // half the odd entry: 5 entries make 3 rows, with 0 to 2 on the left and 3 and 4 on the right.
    const std::size_t rows = (keys.size() + 1) / 2;
    const auto cell = [&](std::size_t index, bool code) {
        // With an odd number of entries the last row has nothing on the right, so an index past
        // the end gives an empty cell.
        if (index >= keys.size()) return std::string();
        return code ? runCodes(keys[index]) : runLabel(keys[index], format);
    };
    std::string out;
    if (format == TextFormat::Markdown) {
        out = "| Key | Code | Key | Code |\n|---|---|---|---|\n";
        for (std::size_t row = 0; row < rows; ++row) {
            out += "| " + cell(row, false) + " | " + cell(row, true) + " | " +
                   cell(rows + row, false) + " | " + cell(rows + row, true) + " |\n";
        }
        return out;
    }
    // The widths start from the headings' lengths, so that a column of shorter cells still fits
    // its heading.
    std::size_t widths[4] = {3, 4, 3, 4};  // "Key", "Code"
    for (std::size_t row = 0; row < rows; ++row) {
        // Columns 0 and 1 belong to the left half, 2 and 3 to the right, and the odd ones hold
        // codes. With 3 rows, column 3 of row 1 is the code of entry 1 * 3 + 1 = 4.
        for (int column = 0; column < 4; ++column)
            widths[column] =
                std::max(widths[column], cell(column / 2 * rows + row, column % 2).size());
    }
    const auto line = [&](const std::string(&cells)[4]) {
        std::string text = "  ";
        for (int column = 0; column < 4; ++column)
            text += padded(cells[column], widths[column] + 3);
        // Cuts the padding after the last filled cell, so that no line ends in spaces.
        return text.substr(0, text.find_last_not_of(' ') + 1) + "\n";
    };
    out = line({"Key", "Code", "Key", "Code"}) + line({"---", "----", "---", "----"});
    for (std::size_t row = 0; row < rows; ++row)
        out += line(
            {cell(row, false), cell(row, true), cell(rows + row, false), cell(rows + row, true)});
    return out;
}

std::string keyRuleBlock(TextFormat format, const FactSources&) {
    std::vector<std::string> mouse;
    for (const std::int32_t code : MOUSE_BUTTON_CODES) mouse.push_back(std::to_string(code));
    // KEY_CODE_LIMIT is the first number past the valid codes: the sentence takes 1 from it for
    // the highest code and uses it unchanged for "or more". FIRST_KEY_CODE is treated the other
    // way round.
    return bullet(
        "A key code is a number from " + std::to_string(FIRST_KEY_CODE) + " to " +
            std::to_string(KEY_CODE_LIMIT - 1) + " that is not a mouse button's (" +
            listWords(mouse) + ": the plug-in sees the keyboard only). Any other number (" +
            std::to_string(FIRST_KEY_CODE - 1) + " or less, " + std::to_string(KEY_CODE_LIMIT) +
            " or more, or a mouse button's) is a key that is never pressed.",
        format);
}

std::string valuesBlock(TextFormat format, const FactSources&) {
    // The two bounds come from constants, but "32 bits" is written by hand and has to be changed
    // with them.
    return bullet(
        "A value the plug-in cannot read (missing, not a number, or a number past 32 "
        "bits: below " +
            std::to_string(SETTINGS_NUMBER_MIN) + " or above " +
            std::to_string(SETTINGS_NUMBER_MAX) +
            ") is skipped: the key keeps what an earlier line of the file gave it.",
        format);
}

// How to open the menu with the sample's settings.
std::string startBlock(TextFormat format, const FactSources& sources) {
    return paragraph("Start the game and press " +
                         typed(keyLabel(sources.sample.bindings.keys[KEY_ACTIVATE]), format) +
                         " (the sample settings' activate key) to open the menu.",
                     format);
}

std::string orderBlock(TextFormat format, const FactSources&) {
    std::string out = bullet(
        "Give each button a key of its own. On a shared key each menu acts only on the first "
        "of them in its order, so the others never act there:",
        format);
    for (int place = MAIN_MENU; place < MENU_PLACE_COUNT; ++place) {
        std::string order;
        // The buttons come in the order buttonOrderOf gives for this menu, and that order is the
        // point of the text: the first one listed is the one that acts.
        for (const KeySlot slot : buttonOrderOf(place))
            order += (order.empty() ? "" : ", ") + buttonWord(slot);
        // Two spaces more than bullet uses, so each menu's line nests under the sentence above.
        out += wrapped(std::string(MENU_PLACE_WORDS[place]) + ": " + order, widthOf(format), "  - ",
                       "    ");
    }
    return out;
}

std::string limitsBlock(TextFormat format, const FactSources&) {
    return bullet("The plug-in reads at most the first " + glued(sizeWords(SETTINGS_FILE_LIMIT)) +
                      " of the file, and of each line the first " +
                      glued(sizeWords(SETTINGS_LINE_LIMIT)) +
                      " (the rest of a longer line is skipped). A settings file is a few hundred "
                      "bytes; the limits only keep a file that is not settings at all (a damaged "
                      "or binary file) from slowing the game.",
                  format);
}

std::string favoritesBlock(TextFormat format, const FactSources& sources) {
    return paragraph(
        typed(std::string(FAVORITE_KEY_NAMES[0]) + "=" + sources.sample.favorites[0], format) +
            " to " + typed(std::string(FAVORITE_KEY_NAMES[FAVORITE_COUNT - 1]) + "=...", format) +
            " fill the " + numberWords(FAVORITE_COUNT) + " lines of the " +
            MENU_NAMES[FAVORITES_MENU] + " menu.",
        format);
}

// A settle time measured in whole frames, to the nearest 50 ms: a frame is less than half
// of that, so a wait of fifties words as it is set.
constexpr std::uint32_t SETTLE_ROUNDING_MS = 50;

std::uint32_t roundedSettle(std::uint32_t ms) {
    // Adding half a step before the whole-number division rounds to the nearest step, and a half
    // goes up. 512 gives 537 / 50 = 10 steps, so 500; 525 gives 11 steps, so 550.
    return (ms + SETTLE_ROUNDING_MS / 2) / SETTLE_ROUNDING_MS * SETTLE_ROUNDING_MS;
}

// A settle as the players' texts word it: "half a second", "150 ms".
std::string settleWords(std::uint32_t ms) { return glued(durationWords(roundedSettle(ms))); }

// A settle as replay's frames make it, to the millisecond.
std::string replaySettleWords(std::uint32_t ms) { return glued(std::to_string(ms) + " ms"); }

// The menus that settle longer than the quickest, by how long as `wordsOf` words it: "half
// a second for "Bikes" and "Favorites"".
std::vector<std::string> longSettles(const MeasuredBehaviour& measured,
                                     std::string (*wordsOf)(std::uint32_t)) {
    const std::uint32_t* settles = measured.settleMs;
    // Settles are compared by their words, not their milliseconds, so two that round to the same
    // words count as equal. If all of them read alike, the result is empty.
    const std::string shortest =
        wordsOf(*std::min_element(settles, settles + MAIN_MENU_ENTRY_COUNT));
    std::vector<std::string> groups, worded;
    for (int entry = 0; entry < MAIN_MENU_ENTRY_COUNT; ++entry) {
        const std::string settle = wordsOf(settles[entry]);
        // Passes over the quickest menus and any settle that already has its group, so each
        // wording appears once, placed by the first menu that has it.
        if (settle == shortest || std::count(worded.begin(), worded.end(), settle) > 0) continue;
        worded.push_back(settle);
        std::vector<std::string> menus;
        // Starting at `entry` misses nothing: an earlier menu with the same words would have made
        // the group already.
        for (int other = entry; other < MAIN_MENU_ENTRY_COUNT; ++other) {
            if (wordsOf(settles[other]) == settle)
                menus.push_back("\"" + std::string(MAIN_MENU_LABELS[other]) + "\"");
        }
        groups.push_back(settle + " for " + listWords(menus));
    }
    return groups;
}

// How long replay's menus ignore keys: after opening the quickest menu and after a move,
// then the menus that wait longer.
std::string replayWaitsBlock(TextFormat format, const FactSources& sources) {
    const MeasuredBehaviour& measured = sources.measured;
    const std::uint32_t* settles = measured.settleMs;
    const std::string opening =
        replaySettleWords(*std::min_element(settles, settles + MAIN_MENU_ENTRY_COUNT));
    const std::string move = replaySettleWords(measured.replayMoveMs);
    // When opening and moving take equally long, one figure serves both instead of being given
    // twice.
    std::string waits = opening == move ? opening + " after opening or a move"
                                        : opening + " after opening, " + move + " after a move";
    for (const std::string& group : longSettles(measured, replaySettleWords)) waits += ", " + group;
    return paragraph("Menus ignore keys while they settle (" + waits + ", at replay's " +
                         glued(std::to_string(sim::FRAME_MS) + " ms") + " frames), so leave a " +
                         typed("wait", format) + " between taps.",
                     format);
}

std::string spawnBullet(TextFormat format) {
    // The casts drop fractions, so the distance and the radius read right only while their
    // constants are whole numbers. The GLUE before "m" does by hand for one space what glued does
    // for a whole phrase.
    return bullet("A vehicle appears " + numberWords(static_cast<int>(SPAWN_OFFSET_Y)) +
                      " metres in front of your character, standing across your path (turned " +
                      turnWords(SPAWN_HEADING_TURN) + " from the way you face). " +
                      buttonWordOpening(KEY_INTO) +
                      " puts you in its driver's seat. Before it is created, the plug-in asks "
                      "the game to clear the spot within " +
                      std::to_string(static_cast<int>(SPAWN_CLEAR_RADIUS)) + GLUE +
                      "m of it; what is cleared is the game's to decide.",
                  format);
}

// The frame rates a measured figure holds at.
std::string frameRatesWords() {
    return "at any frame rate from " + std::to_string(SLOWEST_FRAME_RATE) + " to " +
           std::to_string(FASTEST_FRAME_RATE) + " frames a second";
}

std::string waitBullet(TextFormat format, const MeasuredBehaviour& measured) {
    const std::string select = buttonWord(KEY_SELECT), into = buttonWord(KEY_INTO),
                      back = buttonWord(KEY_BACK);
    // Uses the rounded wording for players, where replayWaitsBlock gives the same settles to the
    // millisecond. With no longer settle to name, the parentheses are left out altogether.
    const std::vector<std::string> longer = longSettles(measured, settleWords);
    return bullet("Menus wait a moment after opening" +
                      (longer.empty() ? "" : " (" + listWords(longer) + ")") +
                      " before they listen, so a short press of the key that opened them does "
                      "not also act in them. Press " +
                      select + ", " + into + " and " + back +
                      " briefly: a key still held after that wait acts again. " +
                      buttonWordOpening(KEY_SELECT) +
                      " held on a group opens its page and then creates its first vehicle, and "
                      "goes on creating one after another on the same spot while held (" +
                      timesASecond(measured.spawn) + " " + frameRatesWords() +
                      ", less often when the game must load the model first); " + into +
                      " held on a page or in " + MENU_NAMES[FAVORITES_MENU] +
                      " does the same and seats you, and does nothing in the main menu; " + back +
                      " held leaves one menu after another, up to the whole menu.",
                  format);
}

// The longest a menu leaves the file unread while it waits: after opening or a move.
std::string longestWait(const MeasuredBehaviour& measured) {
    const std::uint32_t* settles = measured.settleMs;
    // Either kind of wait may be the longest, so the slowest opening is compared with the slowest
    // move before the result is rounded and worded.
    const std::uint32_t longest = std::max(
        *std::max_element(settles, settles + MAIN_MENU_ENTRY_COUNT), measured.move.longestMs);
    return durationWords(roundedSettle(longest));
}

std::string readingBlock(TextFormat format, const FactSources& sources) {
    return bullet(
        "The file is read again every frame, except while a menu waits after opening "
        "or a move (" +
            longestWait(sources.measured) +
            " at most) and while a vehicle is being created: an edit takes effect as "
            "soon as that is over, no restart needed.",
        format);
}

// The "In the game" list: where vehicles appear and how the menus take held keys.
std::string gameBlock(TextFormat format, const FactSources& sources) {
    // Each bullet ends with its own line break, so joining them with + is enough to make one list.
    return bullet("The menu's title reads \"" + std::string(titleWords(MAIN_MENU_TITLE)) + "\".",
                  format) +
           spawnBullet(format) + waitBullet(format, sources.measured) +
           bullet("Holding " + buttonWord(KEY_UP) + " or " + buttonWord(KEY_DOWN) +
                      " moves the highlight " + timesASecond(sources.measured.move) + " " +
                      frameRatesWords() + ".",
                  format) +
           bullet(buttonWordOpening(KEY_LEFT) + " and " + buttonWord(KEY_RIGHT) + " walk all " +
                      numberWords(CATALOGUE_PAGE_COUNT) + " catalogue pages as a ring; " +
                      buttonWord(KEY_BACK) + " from any of them returns to the main menu.",
                  format) +
           bullet(buttonWordOpening(KEY_INTO) + " does nothing on " + MENU_NAMES[NO_SEAT_PAGE] +
                      ": a trailer has no driver's seat.",
                  format);
}

// The settings file of the README's example report: the sample's keys with the slips
// players make most (an '=' for a key's ':', a ':' for a favourite's '=', two buttons on
// one key), checked in a game's folder as `rolvanta-sim check` checks it there.
constexpr std::string_view EXAMPLE_FILE =
    "bActivate: 115\nbSelect: 13\nbBack=8\nbUp: 38\nbDown: 40\nbLeft: 37\nbRight: 39\n"
    "bInto: 13\nModel_1_FoV=ADDER\nModel_2_FoV: DODO\n";
constexpr std::string_view EXAMPLE_FOLDER = "/home/player/game";

std::string checkExampleBlock(TextFormat, const FactSources&) {
    // The text and its place are filled in here instead of being read from a file, so the example
    // names the same folder wherever the block is made.
    SettingsText text;
    text.bytes = EXAMPLE_FILE;
    text.place = {std::string(EXAMPLE_FOLDER) + "/" + SETTINGS_FILE_NAME,
                  std::string(EXAMPLE_FOLDER), SETTINGS_FILE_NAME};
    std::ostringstream report;
    printReport(checkSettings(SETTINGS_FILE_NAME, text), report);
    // The format plays no part: the report stands in a Markdown code fence either way, which keeps
    // its lines and spacing as printed.
    return "```text\n$ rolvanta-sim check " + std::string(SETTINGS_FILE_NAME) + "\n" +
           report.str() + "```\n";
}

// The functions all take the same two parameters, used or not, so that one table can hold them.
// Names must differ, since blockNamed stops at the first match.
constexpr FactBlock BLOCKS[] = {
    {"menu", menuBlock},          {"keys", keysBlock},
    {"key-codes", keyCodesBlock}, {"key-rule", keyRuleBlock},
    {"order", orderBlock},        {"reading", readingBlock},
    {"limits", limitsBlock},      {"favourites", favoritesBlock},
    {"game", gameBlock},          {"replay-waits", replayWaitsBlock},
    {"values", valuesBlock},      {"check-example", checkExampleBlock},
    {"start", startBlock},
};

}  // namespace

const FactBlock* blockNamed(std::string_view name) {
    for (const FactBlock& block : BLOCKS) {
        // The pointer leads into the constant table, so it stays valid and is not the caller's to
        // free. An unknown name gives null, which the caller has to test for.
        if (name == block.name) return &block;
    }
    return nullptr;
}

std::vector<KeyRun> listedKeys() {
    std::vector<int> codes;
    for (std::int32_t code = FIRST_KEY_CODE; code < KEY_CODE_LIMIT; ++code) {
        if (isListed(code)) codes.push_back(code);
    }
    const auto follows = [](int code, int next) {
        // Both tests are needed. isListed leaves gaps in the codes, so neighbours in the list may
        // not be neighbours in number, and adjacent codes may have names that do not count on. A
        // run such as "A" to "Z" therefore stands for an unbroken range of codes too.
        return next == code + 1 && countsOn(code, next);
    };
    std::vector<KeyRun> keys;
    for (const NumberRun stretch : stretchesOf(codes, follows)) {
        // A stretch shorter than SHORTEST_RUN is split here, so two keys in a row get an entry
        // each.
        for (const NumberRun run : listedRuns(stretch)) keys.push_back(run);
    }
    return keys;
}

}  // namespace tool
