#include "toolkit/named_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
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

// A new file's mode before the umask, as the shell's ">" makes one.
constexpr mode_t NEW_FILE_MODE = 0666;
// A mode's permission bits, set-user-ID, set-group-ID and sticky among them.
constexpr mode_t PERMISSION_BITS = 07777;
// The new text's name until it is renamed over the old; short, so that a target's name
// as long as the file system allows still fits.
constexpr char WRITING_NAME[] = ".rolvanta-XXXXXX";

[[noreturn]] void cannotWrite(const std::string& path, int why) {
    throw std::runtime_error("cannot write " + path + ": " + std::strerror(why));
}

// Writes all of `bytes` and closes the file: 0, or the first error's errno.
int writeAndClose(int file, std::string_view bytes) {
    int why = 0;
    for (std::size_t done = 0; why == 0 && done < bytes.size();) {
        const ssize_t wrote = write(file, bytes.data() + done, bytes.size() - done);
        if (wrote >= 0)
            done += static_cast<std::size_t>(wrote);
        else if (errno != EINTR)
            why = errno;
    }
    if (close(file) != 0 && why == 0) why = errno;
    return why;
}

// The process's umask, which can only be read by setting it; the tools write their
// files from one thread.
mode_t currentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

void writeInPlace(const std::string& path, std::string_view bytes) {
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, NEW_FILE_MODE);
    if (file < 0) cannotWrite(path, errno);
    if (const int why = writeAndClose(file, bytes)) cannotWrite(path, why);
}

// Writes `bytes` to a new file beside `target` with `mode` and renames it over `target`:
// 0, or the errno of the step that failed, with the new file gone.
int replaceFile(const std::filesystem::path& target, mode_t mode, std::string_view bytes) {
    std::string writing = (target.parent_path() / WRITING_NAME).string();
    const int file = mkstemp(writing.data());
    if (file < 0) return errno;
    int why = fchmod(file, mode) == 0 ? 0 : errno;
    const int written = writeAndClose(file, bytes);
    if (why == 0) why = written;
    if (why == 0 && std::rename(writing.c_str(), target.c_str()) != 0) why = errno;
    if (why != 0) unlink(writing.c_str());
    return why;
}

}  // namespace

void writeWhole(const std::string& path, std::string_view bytes) {
    struct stat old;
    const bool exists = stat(path.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) return writeInPlace(path, bytes);
    std::error_code error;
    const std::filesystem::path target =
        exists ? std::filesystem::canonical(path, error) : std::filesystem::path(path);
    if (error) cannotWrite(path, error.value());
    const mode_t mode = exists ? old.st_mode & PERMISSION_BITS : NEW_FILE_MODE & ~currentUmask();
    if (const int why = replaceFile(target, mode, bytes)) cannotWrite(path, why);
}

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
