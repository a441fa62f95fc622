/*
 * Reads a bounded start of an input: whyNotAnInput refuses an unfit path before it is opened, and
 * each failure becomes a runtime_error that begins with the same words.
 */
#include "toolkit/named_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace tool {

FileStart readFileStart(const std::string& path, std::size_t limit, const std::string& name) {
    const std::string cannot = "cannot read " + name + ": ";
    const std::string unfit = whyNotAnInput(path, InputUse::ReadOnce);
    if (!unfit.empty()) throw std::runtime_error(cannot + unfit);
    std::FILE* file = openForReading(path);
    if (file == nullptr) throw std::runtime_error(cannot + std::strerror(errno));
    FileStart start;
    start.bytes.resize(limit + 1);
    const std::size_t got = std::fread(start.bytes.data(), 1, start.bytes.size(), file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) throw std::runtime_error(cannot + "read error");
    // With a limit of 4, five bytes got mean the file goes on, and four are kept.
    start.cut = got > limit;
    start.bytes.resize(std::min(got, limit));
    return start;
}

}  // namespace tool
