// The plug-in file the Windows suite loads, named on its command line.
#pragma once

#include <filesystem>

namespace test {

void usePluginFile(const std::filesystem::path& file);
const std::filesystem::path& usedPluginFile();

}  // namespace test
