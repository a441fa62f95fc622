#include "tools/commands.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "sim/host.h"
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

constexpr int EXIT_UNREADABLE = 2;

}  // namespace

int checkCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    std::string file = "Rolvanta.ini";
    bool json = false, named = false;
    for (const std::string& argument : arguments) {
        if (argument == "--json") {
            json = true;
        } else if (!named && argument.rfind("--", 0) != 0) {
            file = argument;
            named = true;
        } else {
            throw UsageError("unexpected argument '" + argument + "'");
        }
    }
    CheckReport report;
    try {
        report = checkSettings(file);
    } catch (const std::runtime_error& error) {
        err << "rolvanta-sim check: " << error.what() << "\n";
        return EXIT_UNREADABLE;
    }
    if (json) {
        printReportJson(report, out);
    } else {
        printReport(report, out);
    }
    return report.exitCode();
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

std::string optionValue(const std::vector<std::string>& arguments, std::size_t& i) {
    if (i + 1 >= arguments.size()) throw UsageError(arguments[i] + " needs a value");
    return arguments[++i];
}

PanelInfo currentPanel(const std::string& iniPath, const std::set<std::int32_t>& heldKeys) {
    std::ifstream in(iniPath, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const BindingRead read = readBindings(text);
    sim::Host& host = sim::host();
    PanelInfo panel;
    panel.settingsFile = std::filesystem::path(iniPath).filename().string();
    panel.bindings = read.bindings;
    std::copy(std::begin(read.lines), std::end(read.lines), panel.bindingLines);
    panel.seconds = static_cast<double>(host.elapsedMs()) / 1000.0;
    panel.loadTick = host.tick() - static_cast<std::uint32_t>(host.elapsedMs());
    panel.vehicles = &host.world().vehicles;
    panel.sounds = &host.world().sounds;
    panel.heldKeys.assign(heldKeys.begin(), heldKeys.end());
    return panel;
}

}  // namespace tool
