// A folder of a test's or a program's own under the system's temporary folder (TMPDIR,
// else /tmp, on Linux), removed with the object however the test or the program ends.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace test {

class TempFolder {
public:
    // The folder's name starts with `prefix`. Throws std::runtime_error when no folder
    // can be made.
    explicit TempFolder(std::string_view prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The path of `name` in the folder.
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    // Writes `text` to the file `name` in the folder; returns its path.
    std::string file(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path path_;
};

}  // namespace test
