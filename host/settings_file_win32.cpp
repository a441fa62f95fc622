// The settings file on Windows. The C runtime's fopen shares a file for reading and
// writing but not for deletion, so an editor that saves by writing a new file and
// renaming it over the old one would be refused while the plug-in reads the file every
// frame. CreateFileA lets us share all three ways and still read through a FILE*.
#include "host/settings_file.h"

#include <fcntl.h>
#include <io.h>

#include "host/platform.h"

std::FILE* openSettingsFile() {
    HANDLE handle = CreateFileA(SETTINGS_FILE_NAME, GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    const int descriptor =
        _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (descriptor == -1) {
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE* file = _fdopen(descriptor, "rb");
    if (file == nullptr) _close(descriptor);
    return file;
}
