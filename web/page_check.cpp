/*
 * Turns the checker's exceptions into return values: an empty optional from one function, an exit
 * status with a message from the other.
 */
#include "web/page_check.h"

#include <exception>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "checker/check_command.h"

namespace page {

namespace {
constexpr char CHECK_PROGRAM[] = "rolvanta-sim check";
}  // namespace

std::optional<tool::CheckReport> analysis(const std::string& name) {
    try {
        return tool::checkSettings(name, tool::readSettingsText(name));
    } catch (const std::runtime_error&) {
        // Only std::runtime_error counts as unreadable; other exceptions pass through to the
        // caller.
        return std::nullopt;
    }
}

int checkCommandOn(const std::string& name, bool asJson, std::string& output) {
    std::ostringstream out, err;
    int status;
    try {
        std::vector<std::string> arguments = {name};
        if (asJson) arguments.emplace_back("--json");
        status = tool::checkCommand(arguments, out, err, CHECK_PROGRAM);
    } catch (const std::exception& error) {
        err << CHECK_PROGRAM << ": " << error.what() << "\n";
        status = tool::EXIT_UNREADABLE;
    }
    // Report text precedes error text, and includes whatever was written before an exception.
    output = out.str() + err.str();
    return status;
}

}  // namespace page
