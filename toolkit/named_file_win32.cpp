// Files named by a path in UTF-8, opened on Windows through the path in UTF-16, so that
// letters outside the ANSI code page reach the file system whole.
#include <windows.h>

#include <string>
#include <string_view>

#include "toolkit/named_file.h"

namespace tool {

namespace {

std::wstring utf16(std::string_view text) {
    const int length = static_cast<int>(text.size());
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring out(size, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), length, out.data(), size);
    return out;
}

}  // namespace

std::string utf8(std::wstring_view text) {
    const int length = static_cast<int>(text.size());
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string out(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, out.data(), size, nullptr, nullptr);
    return out;
}

FilePlace placeOf(const std::string& path) {
    const std::wstring wide = utf16(path);
    std::wstring full(GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr), L'\0');
    const DWORD length =
        GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    full.resize(length < full.size() ? length : 0);
    if (full.empty()) full = wide;
    const std::size_t slash = full.find_last_of(L"\\/");
    const std::size_t nameStart = slash == std::wstring::npos ? 0 : slash + 1;
    return {utf8(full), utf8(full.substr(0, slash == std::wstring::npos ? 0 : slash)),
            utf8(full.substr(nameStart))};
}

bool holdsFile(const std::string& folder, const std::string& name) {
    const DWORD attributes = GetFileAttributesW(utf16(folder + "\\" + name).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Windows has no FIFOs in folders; what cannot be opened says why when it is opened.
std::string whyNotAnInput(const std::string& path, InputUse) {
    if (path.empty()) return "its name is empty";
    const DWORD attributes = GetFileAttributesW(utf16(path).c_str());
    const bool folder =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return folder ? "it is a directory" : "";
}

std::FILE* openForReading(const std::string& path) { return _wfopen(utf16(path).c_str(), L"rb"); }

}  // namespace tool
