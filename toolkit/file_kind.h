// What a file's bytes are: settings text, UTF-16, or not text at all. The checker lists
// the lines of text only; the settings page edits text only.
#pragma once

#include <string_view>

namespace tool {

enum class FileKind {
    Text,
    Utf16,    // saved as UTF-16 (isUtf16)
    NotText,  // a picture, a program, a packed file (isNotText)
    Count
};

// True for a file saved as UTF-16, which the plug-in cannot read as settings.
bool isUtf16(std::string_view bytes);
// True for a file of bytes that no text holds, as a picture, a program or a packed file
// is: a third of them or more are control bytes (other than blanks), DEL or not UTF-8, and
// one in sixteen or more is a control byte. Text in an 8-bit code page other than UTF-8
// has no control bytes; a settings file with a few stray ones is far from a third.
bool isNotText(std::string_view bytes);
FileKind fileKind(std::string_view bytes);

}  // namespace tool
