// rolvanta-facts: checks the facts blocks of the players' texts against the tables and
// the plug-in's measured behaviour, or fills them anew (scripts/facts). A developer
// tool; nothing of it ships.
#include <iostream>
#include <string>
#include <vector>

#include "tools/facts_command.h"

int main(int argc, char** argv) {
    return tool::runRolvantaFacts(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                  std::cerr);
}
