// The settings file on the simulated host: a plain read-only open of the path the
// simulated game gives Rolvanta.ini (host/platform.h). POSIX opens never lock a file
// against an editor that rewrites or replaces it.
#include "host/platform.h"
#include "host/settings_file.h"

std::FILE* openSettingsFile() { return std::fopen(simulatedFilePath(SETTINGS_FILE_NAME), "rb"); }
