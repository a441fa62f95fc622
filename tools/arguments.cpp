/*
 * Reads an option's value and moves the caller's index onto it.
 */
#include "tools/arguments.h"

namespace tool {

std::string optionValue(const std::vector<std::string>& arguments, std::size_t& i) {
    if (i + 1 >= arguments.size()) throw UsageError(arguments[i] + " needs a value");
    return arguments[++i];
}

}  // namespace tool
