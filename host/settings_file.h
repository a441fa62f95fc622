// Where the settings file comes from: Rolvanta.ini, by that relative name, in the
// process's working directory.
#pragma once

#include <cstdio>

constexpr const char SETTINGS_FILE_NAME[] = "Rolvanta.ini";

// Opens the settings file for reading in binary, or returns null when it cannot be
// opened. The caller closes it with std::fclose.
std::FILE* openSettingsFile();
