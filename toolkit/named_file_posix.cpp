#include "toolkit/named_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace tool {

namespace {

// True for a pipe the shell made rather than a FIFO in a folder: such pipes all live
// on the system's own pipe file system, the device of any pipe made here.
bool isShellPipe(const struct stat& file) {
    int ends[2];
    if (pipe(ends) != 0) return false;
    struct stat anonymous;
    const bool known = fstat(ends[0], &anonymous) == 0;
    close(ends[0]);
    close(ends[1]);
    return known && file.st_dev == anonymous.st_dev;
}

}  // namespace

std::string whyNotAnInput(const std::string& path, InputUse use) {
    if (path.empty()) return "its name is empty";
    struct stat file;
    if (stat(path.c_str(), &file) != 0) return std::strerror(errno);
    if (S_ISDIR(file.st_mode)) return "it is a directory";
    if (S_ISREG(file.st_mode) || S_ISCHR(file.st_mode)) return "";
    if (use == InputUse::ReadOnce && S_ISFIFO(file.st_mode) && isShellPipe(file)) return "";
    return "it is not a file or a device";
}

FilePlace placeOf(const std::string& path) {
    std::error_code ignored;
    const auto status = std::filesystem::status(path, ignored);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) return {};
    const std::filesystem::path full = std::filesystem::absolute(path, ignored).lexically_normal();
    return {full.string(), full.parent_path().string(), full.filename().string()};
}

bool holdsFile(const std::string& folder, const std::string& name) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(std::filesystem::path(folder) / name, ignored);
}

std::FILE* openForReading(const std::string& path) { return std::fopen(path.c_str(), "rb"); }

}  // namespace tool
