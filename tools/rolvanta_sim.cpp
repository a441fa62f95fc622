// rolvanta-sim: the plug-in on the simulated host, for players and modders without
// the game at hand.
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "tools/session.h"
#include "tools/tour.h"

namespace {

constexpr int EXIT_USAGE = 2;

const char USAGE[] =
    "usage: rolvanta-sim tour [--ini FILE]\n"
    "  tour   drive the menu through one spawn (open, \"Planes\", \"DODO\", into, back,\n"
    "         back) and print what a player would see at each step\n"
    "  --ini FILE   the settings file to use (default ./Rolvanta.ini)\n";

int tour(const std::vector<std::string>& arguments) {
    std::string ini = "Rolvanta.ini";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--ini" && i + 1 < arguments.size()) {
            ini = arguments[++i];
        } else {
            std::cerr << "rolvanta-sim tour: unexpected argument '" << arguments[i] << "'\n" << USAGE;
            return EXIT_USAGE;
        }
    }
    tool::useSettingsFile(ini);
    if (!tool::runTour(std::cout)) {
        std::cerr << "rolvanta-sim tour: the tour could not be completed with the bindings of " << ini << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << USAGE;
        return EXIT_USAGE;
    }
    const std::string command = argv[1];
    const std::vector<std::string> arguments(argv + 2, argv + argc);
    try {
        if (command == "tour") return tour(arguments);
    } catch (const std::exception& error) {
        std::cerr << "rolvanta-sim " << command << ": " << error.what() << "\n";
        return EXIT_USAGE;
    }
    std::cerr << "rolvanta-sim: unknown command '" << command << "'\n" << USAGE;
    return EXIT_USAGE;
}
