#include "tools/commands.h"

#include "checker/check_command.h"
#include "checker/text.h"

namespace tool {

namespace {

constexpr int SMALLEST_SCREEN = 64;
constexpr int LARGEST_SCREEN = 8192;

constexpr int EXIT_FAILED = 1;

const char USAGE[] =
    "usage: rolvanta-sim play [--ini FILE] [--size WxH]\n"
    "       rolvanta-sim replay SCRIPT [--ini FILE] [--out DIR] [--size WxH]\n"
    "                           [--trace-limit MIB | --no-trace]\n"
    "       rolvanta-sim check [FILE | --ini FILE] [--json]\n";
const char MORE_HELP[] = "'rolvanta-sim --help' says more\n";
// The exit statuses' table is the README's too.
const char HELP[] =
    "  play    the menu in a window, driven by your keyboard\n"
    "  replay  a script of timed key actions (at most 1 MiB), without a display: pictures\n"
    "          of the frames it asks for, the trace of native calls and a summary, in DIR\n"
    "  check   what a settings file gives the plug-in, line by line, and what in it does\n"
    "          not work; with --json, an object, also when the file cannot be read\n"
    "  --ini FILE         the settings file (default ./Rolvanta.ini); edits show at once\n"
    "  --size WxH         the game screen's resolution (default 1280x720)\n"
    "  --out DIR          (default ./replay-out) a new or empty folder, or one an earlier\n"
    "                     replay wrote: the files it wrote there are removed first; a\n"
    "                     folder holding other files is refused\n"
    "  --trace-limit MIB  trace.txt stops at this size, with a note saying so (default 64)\n"
    "  --no-trace         no trace.txt\n"
    "exit status:\n"
    "  0    done; check: all eight buttons are bound and nothing is wrong\n"
    "  1    a file that cannot be read or written, or a bad script line;\n"
    "       check: warnings or errors in the settings file\n"
    "  2    bad usage; check: the settings file cannot be read\n"
    "  3    play: no display to open a window on\n"
    "  130  ended by Ctrl-C (128 + the signal's number for SIGTERM and SIGHUP); play\n"
    "       closes on Ctrl-C and SIGTERM as on its window's close, with 0\n"
    "  Every command removes its temporary folder (rolvanta-sim-* in TMPDIR or /tmp),\n"
    "  whichever way it ends.\n";

}  // namespace

int runRolvantaSim(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    if (words.empty()) {
        err << USAGE << MORE_HELP;
        return EXIT_USAGE;
    }
    const std::string& command = words[0];
    const std::vector<std::string> arguments(words.begin() + 1, words.end());
    try {
        if (command == "play") return playCommand(arguments, out, err);
        if (command == "replay") return replayCommand(arguments, out, err);
        if (command == "check") return checkCommand(arguments, out, err, "rolvanta-sim check");
        if (command == "--help" || command == "-h" || command == "help") {
            out << USAGE << HELP;
            return 0;
        }
    } catch (const UsageError& error) {
        err << "rolvanta-sim " << command << ": " << error.what() << "\n" << USAGE << MORE_HELP;
        return EXIT_USAGE;
    } catch (const std::exception& error) {
        err << "rolvanta-sim " << command << ": " << error.what() << "\n";
        return EXIT_FAILED;
    }
    err << "rolvanta-sim: unknown command '" << printable(command) << "'\n" << USAGE << MORE_HELP;
    return EXIT_USAGE;
}

ScreenSize parseSize(const std::string& text) {
    const std::size_t x = text.find('x');
    ScreenSize size;
    if (x == std::string::npos ||
        !readNumber(std::string_view(text).substr(0, x), SMALLEST_SCREEN, LARGEST_SCREEN,
                    size.width) ||
        !readNumber(std::string_view(text).substr(x + 1), SMALLEST_SCREEN, LARGEST_SCREEN,
                    size.height)) {
        throw UsageError("--size needs WIDTHxHEIGHT in pixels, each from " +
                         std::to_string(SMALLEST_SCREEN) + " to " + std::to_string(LARGEST_SCREEN) +
                         ", e.g. 1280x720, not '" + text + "'");
    }
    return size;
}

}  // namespace tool
