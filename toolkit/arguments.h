// What the command lines of our tools share: the error of bad usage, reading an
// option's value, asking for help, and reading a number.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tool {

// What every tool exits with on bad usage.
constexpr int EXIT_USAGE = 2;

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The error for an argument that no command takes where it stands.
UsageError unexpectedArgument(const std::string& argument);

// The value after an option such as --ini, or UsageError when it is missing.
std::string optionValue(const std::vector<std::string>& arguments, std::size_t& i);

// The value after an option such as --ini, the name of `what` ("a file"); UsageError
// when it is missing or empty.
std::string nameAfter(const std::vector<std::string>& arguments, std::size_t& i,
                      const std::string& what);

// True for an argument that is an option ("-x", "--json"); "-" alone is a name.
bool isOption(const std::string& argument);

// True when any of the arguments asks for help: "--help" or "-h".
bool asksForHelp(const std::vector<std::string>& arguments);

// A whole decimal number from `low` to `high` and nothing else; `value` is left alone
// when the text is not one.
bool readNumber(std::string_view text, int low, int high, int& value);

}  // namespace tool
