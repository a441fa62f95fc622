// rolvanta-sim: the plug-in on the simulated host, for players and modders without
// the game at hand.
#include <iostream>
#include <string>
#include <vector>

#include "tools/commands.h"

namespace {

constexpr int EXIT_USAGE = 2;
constexpr int EXIT_FAILED = 1;

const char USAGE[] =
    "usage: rolvanta-sim play [--ini FILE] [--size WxH]\n"
    "       rolvanta-sim replay SCRIPT [--ini FILE] [--out DIR] [--size WxH]\n"
    "       rolvanta-sim check [FILE] [--json]\n"
    "  play    the menu in a window, driven by your keyboard\n"
    "  replay  a script of timed key actions, without a display: pictures of the frames\n"
    "          it asks for, the trace of native calls and a summary, in DIR (./replay-out)\n"
    "  check   what a settings file gives the plug-in, line by line, and what in it does\n"
    "          not work; exit 0 when all is well, 1 on warnings or errors, 2 when the\n"
    "          file cannot be read\n"
    "  --ini FILE   the settings file (default ./Rolvanta.ini); edits show at once\n"
    "  --size WxH   the game screen's resolution (default 1280x720)\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << USAGE;
        return EXIT_USAGE;
    }
    const std::string command = argv[1];
    const std::vector<std::string> arguments(argv + 2, argv + argc);
    try {
        if (command == "play") return tool::playCommand(arguments, std::cout, std::cerr);
        if (command == "replay") return tool::replayCommand(arguments, std::cout, std::cerr);
        if (command == "check") return tool::checkCommand(arguments, std::cout, std::cerr);
        if (command == "--help" || command == "-h" || command == "help") {
            std::cout << USAGE;
            return 0;
        }
    } catch (const tool::UsageError& error) {
        std::cerr << "rolvanta-sim " << command << ": " << error.what() << "\n" << USAGE;
        return EXIT_USAGE;
    } catch (const std::exception& error) {
        std::cerr << "rolvanta-sim " << command << ": " << error.what() << "\n";
        return EXIT_FAILED;
    }
    std::cerr << "rolvanta-sim: unknown command '" << command << "'\n" << USAGE;
    return EXIT_USAGE;
}
