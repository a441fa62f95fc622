/*
 * Leads the program's words to one of its commands and turns the outcome into an exit status.
 * runRolvantaSim deals first with no words, a call for general help, an unknown name and a
 * command's own help, and only then runs the command. The COMMANDS table feeds the usage lines,
 * the help and the check of the name, while runCommand picks the function to call. Commands report
 * failure by throwing, and the two handlers in runRolvantaSim choose the status and the message.
 * Help that was asked for goes to `out` with 0; complaints go to `err`.
 */
#include "tools/commands.h"

#include <iterator>
#include <string>

#include "checker/check_command.h"
#include "host/keyboard.h"
#include "toolkit/keys.h"
#include "toolkit/text.h"

namespace tool {

namespace {

// parseSize uses these bounds both to read each side and to word its error, so the message follows
// a change here.
constexpr int SMALLEST_SCREEN = 64;
constexpr int LARGEST_SCREEN = 8192;

constexpr int EXIT_FAILED = 1;

// Replay's help, naming the key codes and the mouse buttons' codes as the keyboard table
// has them. Made once, at run time: clang 14 cannot build a std::string at compile time.
std::string makeReplayHelp() {
    // KEY_CODE_LIMIT is one past the last code, hence the - 1 below. The key codes come from
    // constants, but the other figures in this text are written by hand and must be changed along
    // with what they describe.
    std::string text =
        "  A script of timed key actions (at most 1 MiB), without a display: pictures of the\n"
        "  frames it asks for, the trace of native calls and a summary, in DIR.\n"
        "  --ini FILE         the settings file (default ./Rolvanta.ini)\n"
        "  --size WxH         the game screen's resolution (default 1280x720)\n"
        "  --out DIR          (default ./replay-out) a new or empty folder, or one an earlier\n"
        "                     replay wrote: the files it wrote there are removed first; a\n"
        "                     folder holding other files is refused\n"
        "  --trace-limit MIB  trace.txt stops at this size, with a note saying so (default 64)\n"
        "  --no-trace         no trace.txt (not with --trace-limit)\n"
        "  --time-limit SECONDS  the most simulated time a script may take (default 600, at\n"
        "                     most 86400); a longer one is refused before its first frame\n"
        "  On a terminal it shows how far the frames have come; Ctrl-C ends it.\n"
        "  Script lines: press KEY, release KEY, tap KEY (press, 3 frames = 48 ms, release),\n"
        "  wait N (N ms rounded down to whole 16 ms frames, at least one frame; 1 to 60000),\n"
        "  snapshot NAME (NAME.png); # starts a comment. KEY is a key name, a code from " +
        std::to_string(tool::FIRST_KEY_CODE) + "\n  to " +
        std::to_string(tool::KEY_CODE_LIMIT - 1) + " that a keyboard sends (not a mouse button: ";
    for (std::size_t i = 0; i < std::size(MOUSE_BUTTON_CODES); ++i)
        text += (i == 0 ? "" : ", ") + std::to_string(MOUSE_BUTTON_CODES[i]);
    return text +
           "), or bActivate to\n"
           "  bInto for the key the settings file gives that button.\n";
}
const char* replayHelp() {
    // COMMANDS keeps the pointer that c_str() gives, so the string must outlive the call. A static
    // one is built on the first call, while COMMANDS is being initialised, and stays until the
    // program ends.
    static const std::string text = makeReplayHelp();
    return text.c_str();
}

// A command's usage line and what it says about itself.
struct CommandHelp {
    const char* name;
    // Holds its own line ends, as the printers add none. A second line is indented by hand.
    const char* usage;
    const char* help;
};
// A name added here needs its own branch in runCommand, where whatever is not play or replay runs
// as check. The order here is the order in which usage and help are printed.
const CommandHelp COMMANDS[] = {
    {"play", "rolvanta-sim play [--ini FILE] [--size WxH]\n",
     "  The menu in a window, driven by your keyboard.\n"
     "  --ini FILE         the settings file (default ./Rolvanta.ini); edits show at once\n"
     "  --size WxH         the game screen's resolution (default 1280x720)\n"},
    {"replay",
     "rolvanta-sim replay SCRIPT [--ini FILE] [--out DIR] [--size WxH]\n"
     "                    [--trace-limit MIB | --no-trace] [--time-limit SECONDS]\n",
     replayHelp()},
    {"check", "rolvanta-sim check [FILE | --ini FILE] [--json]\n",
     "  What a settings file (default ./Rolvanta.ini) gives the plug-in, line by line, and\n"
     "  what in it does not work; with --json, an object, also when the file cannot be\n"
     "  read. FILE may be a file, a device or a shell's pipe such as <(...), not a FIFO.\n"},
};
const char MORE_HELP[] = "'rolvanta-sim --help' says more\n";
// The exit statuses' table is the README's too.
const char EXIT_STATUSES[] =
    "exit status:\n"
    "  0    done; check: all eight buttons are bound and nothing is wrong\n"
    "  1    a file that cannot be read or written, a bad script line, or a script past\n"
    "       its time limit; check: warnings or errors in the settings file\n"
    "  2    bad usage; check: the settings file cannot be read\n"
    "  3    play: no display to open a window on\n"
    "  130  ended by Ctrl-C (128 + the signal's number for SIGTERM, SIGHUP and SIGQUIT);\n"
    "       play closes on Ctrl-C and SIGTERM as on its window's close, with 0\n";

void printUsage(std::ostream& out) {
    // After the first command the lead becomes seven spaces, the width of "usage: ", so the
    // commands line up.
    const char* lead = "usage: ";
    for (const CommandHelp& command : COMMANDS) {
        out << lead << command.usage;
        lead = "       ";
    }
}

void printHelp(const CommandHelp* only, std::ostream& out) {
    for (const CommandHelp& command : COMMANDS) {
        // The entry is matched by its address, so `only` must point into COMMANDS, as
        // commandNamed's result does. Null prints all commands, without the "usage: " lead.
        if (only != nullptr && only != &command) continue;
        out << (only != nullptr ? "usage: " : "") << command.usage << command.help;
    }
    out << EXIT_STATUSES;
}

const CommandHelp* commandNamed(const std::string& name) {
    for (const CommandHelp& command : COMMANDS) {
        if (name == command.name) return &command;
    }
    return nullptr;
}

int runCommand(const std::string& command, const std::vector<std::string>& arguments,
               std::ostream& out, std::ostream& err, bool terminal) {
    // Expects a name that commandNamed has found, which is why the last line needs no test.
    if (command == "play") return playCommand(harness::ROLVANTA, arguments, out, err);
    if (command == "replay") return replayCommand(harness::ROLVANTA, arguments, out, err, terminal);
    return checkCommand(arguments, out, err, "rolvanta-sim check");
}

}  // namespace

int runRolvantaSim(const std::vector<std::string>& words, std::ostream& out, std::ostream& err,
                   bool terminal) {
    if (words.empty()) {
        printUsage(err);
        err << MORE_HELP;
        return EXIT_USAGE;
    }
    const std::string& command = words[0];
    // Skipping the first word is valid because an empty `words` has already returned.
    const std::vector<std::string> arguments(words.begin() + 1, words.end());
    if (command == "--help" || command == "-h" || command == "help") {
        printHelp(nullptr, out);
        return 0;
    }
    const CommandHelp* known = commandNamed(command);
    if (known == nullptr) {
        // The word is whatever was typed, so it goes through printable to keep control bytes off
        // the terminal.
        err << "rolvanta-sim: unknown command '" << printable(command) << "'\n";
        printUsage(err);
        err << MORE_HELP;
        return EXIT_USAGE;
    }
    // Tested before the command runs, so asking for help starts nothing.
    if (asksForHelp(arguments)) {
        printHelp(known, out);
        return 0;
    }
    try {
        return runCommand(command, arguments, out, err, terminal);
    } catch (const UsageError& error) {
        // UsageError derives from std::runtime_error, so its handler has to stand before the one
        // for std::exception, which would otherwise catch it and return EXIT_FAILED without the
        // usage line.
        err << "rolvanta-sim " << command << ": " << error.what() << "\n"
            << "usage: " << known->usage << MORE_HELP;
        return EXIT_USAGE;
    } catch (const std::exception& error) {
        err << "rolvanta-sim " << command << ": " << error.what() << "\n";
        return EXIT_FAILED;
    }
}

harness::ScreenSize parseSize(const std::string& text) {
    const std::size_t x = text.find('x');
    harness::ScreenSize size;
    // "1280x720" splits at index 4 into "1280" and "720". The missing 'x' must be tested first:
    // npos + 1 wraps to 0, and the whole text would then be read as the height.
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
