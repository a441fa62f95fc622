// rolvanta-facts' command line, as a function so that tests can run it in-process.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tool {

// The whole program with `arguments`: checks each named text's facts blocks, or with
// --write fills them anew. Returns the exit status: 0 when all blocks hold what the
// tables give, 1 when one differs, 2 on bad usage or an input that cannot serve.
int runRolvantaFacts(const std::vector<std::string>& arguments, std::ostream& out,
                     std::ostream& err);

}  // namespace tool
