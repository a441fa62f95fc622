/*
 * Turns a command line into a settings check and an exit status. checkCommand reads all its
 * arguments before it opens the file, then checks the text and prints one report, as JSON or as
 * plain text. checkProgram wraps it for use as a program of its own, catching the UsageError that
 * checkCommand lets through.
 */
#include "checker/check_command.h"

#include "checker/report.h"
#include "host/settings_file.h"
#include "toolkit/arguments.h"
#include "toolkit/named_file.h"

namespace tool {

namespace {

const char CHECK_PROGRAM[] = "rolvanta-check";
const char CHECK_USAGE[] =
    "usage: rolvanta-check [FILE | --ini FILE] [--json]\n"
    "  What a settings file gives the plug-in, line by line, and what in it does not work.\n"
    "  FILE is Rolvanta.ini in the current folder when none is named; dropping a file on\n"
    "  the program checks that file. Exit 0 when all is well, 1 on warnings or errors, 2\n"
    "  when the file cannot be read (with --json, an object that says why).\n";

}  // namespace

int checkCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                 const std::string& program) {
    std::string file = SETTINGS_FILE_NAME;
    bool json = false, named = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--json") {
            json = true;
        } else if (!named && (argument == "--ini" || !isOption(argument))) {
            file = argument == "--ini" ? optionValue(arguments, i) : argument;
            named = true;
        } else {
            // Also reached by a second file: "a.ini --ini b.ini" stops at --ini, because named is
            // already set.
            throw unexpectedArgument(argument);
        }
    }
    SettingsText text;
    // Only the read is guarded, so a failure while checking or printing is not reported as an
    // unreadable file.
    try {
        text = readSettingsText(file);
    } catch (const std::runtime_error& error) {
        // An empty name stays empty instead of being looked up. This string hides the bool of the
        // same name inside the handler.
        const std::string named = file.empty() ? file : placeOf(file).fullPath;
        if (json) printUnreadableJson(named, error.what(), EXIT_UNREADABLE, out);
        err << program << ": " << error.what() << "\n";
        return EXIT_UNREADABLE;
    }
    const CheckReport report = checkSettings(file, text);
    if (json) {
        printReportJson(report, out);
    } else {
        printReport(report, out);
    }
    // Notes alone still give 0.
    return report.exitCode();
}

int checkProgram(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    // Help must be the only argument; beside others it is parsed by checkCommand like the rest.
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        out << CHECK_USAGE;
        return 0;
    }
    try {
        return checkCommand(arguments, out, err, CHECK_PROGRAM);
    } catch (const UsageError& error) {
        err << CHECK_PROGRAM << ": " << error.what() << "\n" << CHECK_USAGE;
        return EXIT_USAGE;
    }
}

}  // namespace tool
