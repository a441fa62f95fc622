// What the command lines of our tools share: the error of bad usage, and reading an
// option's value.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace tool {

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The value after an option such as --ini, or UsageError when it is missing.
std::string optionValue(const std::vector<std::string>& arguments, std::size_t& i);

}  // namespace tool
