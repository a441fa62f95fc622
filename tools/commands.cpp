#include "tools/commands.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iterator>

#include "sim/host.h"
#include "tools/check_command.h"
#include "tools/ini_check.h"

namespace tool {

namespace {

constexpr int SMALLEST_SCREEN = 64;
constexpr int LARGEST_SCREEN = 8192;

bool readDimension(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= SMALLEST_SCREEN &&
           value <= LARGEST_SCREEN;
}

constexpr int EXIT_USAGE = 2;
constexpr int EXIT_FAILED = 1;

const char USAGE[] =
    "usage: rolvanta-sim play [--ini FILE] [--size WxH]\n"
    "       rolvanta-sim replay SCRIPT [--ini FILE] [--out DIR] [--size WxH]\n"
    "       rolvanta-sim check [FILE | --ini FILE] [--json]\n"
    "  play    the menu in a window, driven by your keyboard; exit 3 without a display\n"
    "  replay  a script of timed key actions, without a display: pictures of the frames\n"
    "          it asks for, the trace of native calls and a summary, in DIR (./replay-out)\n"
    "  check   what a settings file gives the plug-in, line by line, and what in it does\n"
    "          not work; exit 0 when all is well, 1 on warnings or errors, 2 when the\n"
    "          file cannot be read (with --json, an object that says why)\n"
    "  --ini FILE   the settings file (default ./Rolvanta.ini); edits show at once\n"
    "  --size WxH   the game screen's resolution (default 1280x720)\n";

}  // namespace

int runRolvantaSim(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    if (words.empty()) {
        err << USAGE;
        return EXIT_USAGE;
    }
    const std::string& command = words[0];
    const std::vector<std::string> arguments(words.begin() + 1, words.end());
    try {
        if (command == "play") return playCommand(arguments, out, err);
        if (command == "replay") return replayCommand(arguments, out, err);
        if (command == "check") return checkCommand(arguments, out, err, "rolvanta-sim check");
        if (command == "--help" || command == "-h" || command == "help") {
            out << USAGE;
            return 0;
        }
    } catch (const UsageError& error) {
        err << "rolvanta-sim " << command << ": " << error.what() << "\n" << USAGE;
        return EXIT_USAGE;
    } catch (const std::exception& error) {
        err << "rolvanta-sim " << command << ": " << error.what() << "\n";
        return EXIT_FAILED;
    }
    err << "rolvanta-sim: unknown command '" << command << "'\n" << USAGE;
    return EXIT_USAGE;
}

ScreenSize parseSize(const std::string& text) {
    const std::size_t x = text.find('x');
    ScreenSize size;
    if (x == std::string::npos || !readDimension(std::string_view(text).substr(0, x), size.width) ||
        !readDimension(std::string_view(text).substr(x + 1), size.height)) {
        throw UsageError("--size needs WIDTHxHEIGHT in pixels, each from " + std::to_string(SMALLEST_SCREEN) + " to " +
                         std::to_string(LARGEST_SCREEN) + ", e.g. 1280x720, not '" + text + "'");
    }
    return size;
}

PanelInfo currentPanel(const std::string& iniPath, const std::set<std::int32_t>& heldKeys) {
    sim::Host& host = sim::host();
    PanelInfo panel;
    panel.settingsFile = std::filesystem::path(iniPath).filename().string();
    panel.bindings = KEY_BINDINGS_UNSET;
    std::fill(std::begin(panel.bindingLines), std::end(panel.bindingLines), 0);
    try {
        const CheckReport report = checkSettings(iniPath, readSettingsText(iniPath));
        for (int slot = 0; slot < KEY_BINDING_COUNT; ++slot) {
            panel.bindings.keys[slot] = report.buttons[slot].code;
            panel.bindingLines[slot] = report.buttons[slot].line;
        }
    } catch (const std::runtime_error& error) {
        panel.settingsProblem = error.what();
    }
    panel.seconds = static_cast<double>(host.elapsedMs()) / 1000.0;
    panel.loadTick = host.tick() - static_cast<std::uint32_t>(host.elapsedMs());
    panel.vehicles = &host.world().vehicles;
    panel.sounds = &host.world().sounds;
    panel.heldKeys.assign(heldKeys.begin(), heldKeys.end());
    return panel;
}

}  // namespace tool
