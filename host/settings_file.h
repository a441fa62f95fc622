// Where the settings file comes from: Rolvanta.ini in the game's working directory, which
// the simulated host may map to another path (simulatedFilePath, host/platform.h).
#pragma once

#include <cstdio>

constexpr const char SETTINGS_FILE_NAME[] = "Rolvanta.ini";

// Opens the settings file for reading in binary, or returns null when it cannot be
// opened. The caller closes it with std::fclose.
std::FILE* openSettingsFile();
