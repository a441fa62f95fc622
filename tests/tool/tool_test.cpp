#include "tests/tool/tool_test.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "tools/commands.h"

namespace tooltest {

Result rolvantaSim(const std::vector<std::string>& words) {
    std::ostringstream out, err;
    const int exit = tool::runRolvantaSim(words, out, err);
    return {exit, out.str(), err.str()};
}

std::string contents(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

OwnTmpdir::OwnTmpdir() : path_(dir_ / "tmp") {
    fs::create_directory(path_);
    const char* previous = std::getenv("TMPDIR");
    if (previous != nullptr) previous_ = previous;
    hadPrevious_ = previous != nullptr;
    setenv("TMPDIR", path_.c_str(), 1);
}

OwnTmpdir::~OwnTmpdir() {
    if (hadPrevious_) {
        setenv("TMPDIR", previous_.c_str(), 1);
    } else {
        unsetenv("TMPDIR");
    }
}

}  // namespace tooltest
