// Rolvanta.ini as the settings page edits it: a change rewrites only the line it is
// about, and only the bytes of the value there, so that every other byte of the file
// stays as it was (the order of the lines, comments, lines the plug-in ignores, CRLF or
// LF, a byte order mark). A setting no line holds is added as a line at the end, in the
// file's own line ending. The lines are found with the plug-in's own reading of a line
// (settings/settings_line.h), within its limits, and an edit is kept only when that
// reading of the whole file gives the edited setting its new value and every other
// setting its old one: else a line is added, and when the plug-in would not read that
// either (the file's end lies past SETTINGS_FILE_LIMIT, a name is not one word), the
// file stays as it was, and keyEdited and favouriteEdited say why.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/file_kind.h"

namespace editor {

// Why the page opens a file of each tool::FileKind to look at only, and what to do, in the
// players' words; "" for text, which it edits. An edit writes 8-bit text, which would break
// the others. Anything else the plug-in reads, however odd (NUL bytes, a file over its read):
// the edits keep every other byte, and the checker says what the plug-in does.
extern const char* const FILE_PROBLEM_WORDS[static_cast<int>(tool::FileKind::Count)];

// Why a favourite's name is not written, in the players' words: a name of more than one
// word, of which the plug-in would read only the first; a character that 8-bit text has
// not, which the page finds before it asks for the edit. Anything else is written as it
// is, a byte a character: what the game makes of it, the checker says.
extern const char* const NAME_NOT_ONE_WORD;
extern const char* const NAME_NOT_8_BIT;

// The file's line ending: CRLF when its first line ends so, LF when it ends in a bare
// line feed, and CRLF, as Windows programs write, in a file of one line or none.
std::string_view lineEnding(std::string_view bytes);

// What a line of the file is read for, as the plug-in reads it.
struct LineRole {
    int slot;                    // the button it is read for, or -1
    std::vector<int> favorites;  // the favourites it names (0 for Model_1_FoV)
    std::string word;            // the name it gives them, as written
};
// Each line's role, in the plug-in's numbering of lines (the first is element 0).
std::vector<LineRole> lineRoles(std::string_view bytes);

// The edits take the whole file, or with `goesOn` its start, at least tool::CHECKED_BYTES
// (all that the plug-in and the checker read), while the rest stays outside, to follow the
// edited start byte for byte: that start, edited, and the rest are the whole file edited.
// Then no line is added at the file's end, a line whose end lies past the start is not
// written anew, and nothing moves across SETTINGS_FILE_LIMIT (a shorter value is padded).

// The file with the button in `slot` (KeySlot) set to `code`: the number of the last
// line read for that button replaced, that line written anew to its end when its value
// cannot be read, or a line added at the end.
std::string withKey(std::string_view bytes, int slot, std::int32_t code, bool goesOn = false);

// The file with favourite `index` (0 for Model_1_FoV) named `name`: the name on the last
// line that names the favourite replaced (or put after its '='), that line written anew
// to its end when it has no '=', or a line added at the end. An empty name clears the
// favourite: the last line that gives it a name keeps no word after its '=', and no line
// is added.
std::string withFavorite(std::string_view bytes, int index, std::string_view name,
                         bool goesOn = false);

// An edit as the page makes it: the file after it, whether the plug-in reads the edit
// from it, and the players' words for it: for an edit not made, why and what to do (near
// SETTINGS_FILE_LIMIT, which lines to remove); for a favourite cleared, what the
// favourites menu shows for it.
struct Edited {
    std::string file;
    bool made;
    std::string words;
};
Edited keyEdited(std::string_view bytes, int slot, std::int32_t code, bool goesOn = false);
Edited favoriteEdited(std::string_view bytes, int index, std::string_view name,
                      bool goesOn = false);

}  // namespace editor
