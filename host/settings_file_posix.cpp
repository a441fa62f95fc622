// The settings file on the simulated host: a plain read-only open, in the folder of the
// simulated game (host/platform.h). POSIX opens never lock a file against an editor that
// rewrites or replaces it.
#include <fcntl.h>
#include <unistd.h>

#include "host/platform.h"
#include "host/settings_file.h"

std::FILE* openSettingsFile() {
    const char* folder = simulatedGameFolder();
    const int directory = folder[0] == '\0' ? AT_FDCWD : open(folder, O_RDONLY | O_DIRECTORY);
    if (directory == -1) return nullptr;
    const int descriptor = openat(directory, SETTINGS_FILE_NAME, O_RDONLY);
    if (directory != AT_FDCWD) close(directory);
    if (descriptor == -1) return nullptr;
    std::FILE* file = fdopen(descriptor, "rb");
    if (file == nullptr) close(descriptor);
    return file;
}
