/*
 * Looks up paths through std::filesystem and opens files with the C library, with a lookup error
 * read as false.
 */
#include "checker/named_file.h"

#include <filesystem>

namespace tool {

bool isDirectory(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_directory(path, ignored);
}

FilePlace placeOf(const std::string& path) {
    std::error_code ignored;
    // Dots fold by text alone, so the file need not exist: from /home, "a/../b.ini" gives folder
    // "/home", name "b.ini".
    const std::filesystem::path full = std::filesystem::absolute(path, ignored).lexically_normal();
    return {full.string(), full.parent_path().string(), full.filename().string()};
}

bool holdsFile(const std::string& folder, const std::string& name) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(std::filesystem::path(folder) / name, ignored);
}

std::FILE* openForReading(const std::string& path) { return std::fopen(path.c_str(), "rb"); }

}  // namespace tool
