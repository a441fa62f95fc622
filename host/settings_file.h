// Where the settings file comes from: Rolvanta.ini in the game's folder, which on
// Windows is the process's working directory and on the simulated host the folder it
// names (simulatedGameFolder, host/platform.h).
#pragma once

#include <cstdio>

constexpr const char SETTINGS_FILE_NAME[] = "Rolvanta.ini";

// Opens the settings file for reading in binary, or returns null when it cannot be
// opened. The caller closes it with std::fclose.
std::FILE* openSettingsFile();
