// rolvanta-sim: the plug-in on the simulated host, for players and modders without
// the game at hand.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "tools/commands.h"

int main(int argc, char** argv) {
    return tool::runRolvantaSim(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                std::cerr, isatty(STDERR_FILENO) != 0);
}
