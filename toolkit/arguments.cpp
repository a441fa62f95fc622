/*
 * Reads a command line held as a vector of strings and an index owned by the caller. Fetching an
 * option's value moves that index onto the value, not past it. Bad usage leaves as a UsageError,
 * while readNumber only answers false.
 */
#include "toolkit/arguments.h"

#include <algorithm>
#include <charconv>

namespace tool {

UsageError unexpectedArgument(const std::string& argument) {
    return UsageError("unexpected argument '" + argument + "'");
}

std::string optionValue(const std::vector<std::string>& arguments, std::size_t& i) {
    if (i + 1 >= arguments.size()) throw UsageError(arguments[i] + " needs a value");
    return arguments[++i];
}

std::string nameAfter(const std::vector<std::string>& arguments, std::size_t& i,
                      const std::string& what) {
    // Copied before optionValue moves i, or the message would name the empty value instead of the
    // option.
    const std::string option = arguments[i];
    std::string name = optionValue(arguments, i);
    if (name.empty()) throw UsageError(option + " needs " + what + "'s name, not an empty one");
    return name;
}

bool isOption(const std::string& argument) { return argument.size() > 1 && argument[0] == '-'; }

bool asksForHelp(const std::vector<std::string>& arguments) {
    return std::any_of(arguments.begin(), arguments.end(), [](const std::string& argument) {
        return argument == "--help" || argument == "-h";
    });
}

bool readNumber(std::string_view text, int low, int high, int& value) {
    int read = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
    // "12x" stops short of the end, and empty or overflowing text sets error.
    if (error != std::errc() || end != text.data() + text.size() || read < low || read > high)
        return false;
    value = read;
    return true;
}

}  // namespace tool
