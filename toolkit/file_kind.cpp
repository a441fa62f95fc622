#include "toolkit/file_kind.h"

#include <algorithm>
#include <cctype>

#include "settings/settings_line.h"
#include "toolkit/text.h"

namespace tool {

namespace {

// Of the NULs of a UTF-16 file's side, three in four or more stand beside a character.
constexpr std::size_t UTF16_CHARACTER_SHARE = 3, UTF16_SHARE_OUT_OF = 4;
constexpr unsigned char DEL = 0x7F;

// A third or more of the bytes not text, and one in sixteen or more a control byte.
constexpr std::size_t NOT_TEXT_SHARE = 3;
constexpr std::size_t CONTROL_SHARE = 16;

}  // namespace

// What a Windows editor's "Unicode" save writes: UTF-16, which starts with a byte order
// mark, or without one shows a NUL byte beside every ASCII letter.
bool isUtf16(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return true;
    for (std::size_t nulSide = 0; nulSide < 2; ++nulSide) {
        std::size_t nuls = 0, places = 0, letters = 0, characters = 0;
        for (std::size_t i = nulSide; i < bytes.size(); i += 2) {
            ++places;
            const std::size_t other = i ^ 1;
            if (bytes[i] != '\0' || other >= bytes.size()) continue;
            ++nuls;
            const auto partner = static_cast<unsigned char>(bytes[other]);
            letters += std::isalpha(partner) != 0;
            characters += (partner >= ' ' && partner != DEL) || std::isspace(partner) != 0;
        }
        // Half of one side NUL or more, three in four of them beside a character, letters
        // among those: in a program's or a picture's header most NULs stand beside a NUL.
        if (places > 0 && nuls * 2 >= places && letters > 0 &&
            characters * UTF16_SHARE_OUT_OF >= nuls * UTF16_CHARACTER_SHARE)
            return true;
    }
    return false;
}

bool isNotText(std::string_view bytes) {
    std::size_t foreign = 0, controls = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = printableLength(bytes.substr(at));
        const bool blank = isSettingsBlank(bytes[at]);
        foreign += length == 0 && !blank;
        controls += static_cast<unsigned char>(bytes[at]) < ' ' && !blank;
        at += std::max<std::size_t>(length, 1);
    }
    return foreign * NOT_TEXT_SHARE >= bytes.size() && controls * CONTROL_SHARE >= bytes.size() &&
           !bytes.empty();
}

FileKind fileKind(std::string_view bytes) {
    if (isUtf16(bytes)) return FileKind::Utf16;
    return isNotText(bytes) ? FileKind::NotText : FileKind::Text;
}

}  // namespace tool
