// The settings file on the simulated host: a plain read-only open. POSIX opens never
// lock a file against an editor that rewrites or replaces it.
#include "host/settings_file.h"

std::FILE* openSettingsFile() { return std::fopen(SETTINGS_FILE_NAME, "rb"); }
