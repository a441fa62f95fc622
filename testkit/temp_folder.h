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

// A TempFolder that is the process's working folder while it lives, for a program or a
// test that runs the plug-in: the plug-in reads its settings file from the working folder,
// as from the game's. Only a program's main or a test's fixture makes one.
class WorkingFolder {
public:
    explicit WorkingFolder(std::string_view prefix);
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::filesystem::path caller_;
    TempFolder folder_;
};

}  // namespace test
