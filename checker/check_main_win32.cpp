// rolvanta-check.exe, the settings checker for players on Windows: the checker of
// `rolvanta-sim check` (checker/check_command.cpp) with what is Windows' own, all here:
// - Arguments: the wide command line (wmain), turned into UTF-8, so that a path with
//   letters outside the ANSI code page reaches the checker whole; it opens such a path
//   back in UTF-16 (toolkit/named_file_win32.cpp).
// - Output: the report holds the file's text as UTF-8 (e.g. "Größe"), so the console, if
//   there is one, shows UTF-8 for the run and gets its code page back after. The report
//   has no terminal escape codes. stdout stays in text mode: every "\n" is written as
//   CRLF, a line end to a console and what Windows programs expect in a file.
// - Started from Explorer (a double click, or Rolvanta.ini dropped on the program), it is
//   the only process on a console window that closes when it exits, so it waits for Enter
//   before it ends. Started from a console, or with its output redirected, it does not.
#include <windows.h>

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "checker/check_command.h"
#include "toolkit/named_file.h"

namespace {

// GetFileType would take the NUL device for a console too.
bool writesToConsole() {
    DWORD mode;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

// A console that Windows made for this program alone, as for one started from Explorer.
bool ownsItsConsole() {
    DWORD processes[2];
    return GetConsoleProcessList(processes, 2) == 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(tool::utf8(argv[i]));
    // 0 when there is no console.
    const UINT consoleCodePage = GetConsoleOutputCP();
    if (consoleCodePage != 0) SetConsoleOutputCP(CP_UTF8);

    const int status = tool::checkProgram(arguments, std::cout, std::cerr);
    if (ownsItsConsole() && writesToConsole()) {
        std::cout << "\nPress Enter to close" << std::flush;
        std::string line;
        std::getline(std::cin, line);
    }

    if (consoleCodePage != 0) SetConsoleOutputCP(consoleCodePage);
    return status;
}
