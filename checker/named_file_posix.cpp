#include "checker/named_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

std::FILE* openForReading(const std::string& path) { return std::fopen(path.c_str(), "rb"); }

}  // namespace tool
