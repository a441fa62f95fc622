#include "testkit/temp_folder.h"

#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>

namespace test {

namespace fs = std::filesystem;

// A random name, made again while it is taken: the Windows runtime has no mkdtemp.
TempFolder::TempFolder(std::string_view prefix) {
    std::error_code error;
    const fs::path parent = fs::temp_directory_path(error);
    if (error) throw std::runtime_error("cannot find the temporary folder: " + error.message());
    std::random_device random;
    while (!error) {
        path_ = parent / (std::string(prefix) + std::to_string(random()));
        if (fs::create_directory(path_, error)) return;
    }
    throw std::runtime_error("cannot make a folder like " + (parent / prefix).string() +
                             "*: " + error.message());
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string TempFolder::file(const std::string& name, const std::string& text) const {
    const std::string path = *this / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

WorkingFolder::WorkingFolder(std::string_view prefix)
    : caller_(fs::current_path()), folder_(prefix) {
    fs::current_path(folder_.path());
}

// Back to the caller's folder first, so that the folder can go.
WorkingFolder::~WorkingFolder() {
    std::error_code ignored;
    fs::current_path(caller_, ignored);
}

}  // namespace test
