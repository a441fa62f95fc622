// Files named by a path as our tools' command lines give it. On POSIX systems a path is
// the system's own bytes. On Windows the programs turn their wide command line into
// UTF-8, while the C runtime takes narrow names in the ANSI code page, so there a path
// goes back to UTF-16 to be opened (toolkit/named_file_win32.cpp).
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace tool {

#if defined(_WIN32)
// A wide string of Windows (a path, an argument) as UTF-8.
std::string utf8(std::wstring_view text);
#endif

// Where a file is, as the system names it: its full path (absolute, without "." or ".."),
// the folder that holds it, and its name alone; none for what is not a file in a folder,
// such as a shell's pipe.
struct FilePlace {
    std::string fullPath, folder, name;
};
FilePlace placeOf(const std::string& path);
// True when `folder` holds a file (not a folder) named `name`, in the system's letter
// case rules.
bool holdsFile(const std::string& folder, const std::string& name);

// What an input may be: a file or a device (read within a limit). An input read only
// once, such as the checker's file or a replay script, may also be a pipe the shell
// made (`<(...)`, or /dev/stdin after `|`). A named pipe (FIFO) never serves: opening
// one waits for a writer that may never come.
enum class InputUse { ReadOnce, ReadAgain };
// Why the input at `path` cannot serve `use` ("its name is empty", "it is a directory",
// "it is not a file or a device", or the system's reason), or empty when it can.
std::string whyNotAnInput(const std::string& path, InputUse use);
// Opens the file for reading in binary, or returns null with errno set.
std::FILE* openForReading(const std::string& path);

// The bytes at the start of a file, and whether it goes on past them.
struct FileStart {
    std::string bytes;
    bool cut = false;
};
// Reads at most `limit` bytes of an input read once. One more byte tells whether it
// goes on, and stops a device or pipe that never ends. Throws std::runtime_error "cannot read
// NAME: why", with `name` for NAME, when it cannot.
FileStart readFileStart(const std::string& path, std::size_t limit, const std::string& name);

#if !defined(_WIN32)
// Writes `bytes` as the whole of the file at `path`, or throws std::runtime_error
// "cannot write PATH: why" with the file as it was. A file is written anew beside itself
// and renamed over the old one (over a symbolic link's target, so the link stays); what
// is not a file, such as /dev/stdout, is written in place. Only the Linux tools write
// files, so Windows has none of this.
void writeWhole(const std::string& path, std::string_view bytes);
#endif

}  // namespace tool
