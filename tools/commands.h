// The commands of rolvanta-sim, and what `play` and `replay` share. Each command takes
// its arguments after the command's name; bad usage throws UsageError, any other
// failure std::runtime_error, with a one-line message.
#pragma once

#include <cstdint>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tools/renderer.h"

namespace tool {

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole program: `words` are its arguments, the command's name first. Returns the
// exit status.
int runRolvantaSim(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);

int playCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
int replayCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
int checkCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

// The game screen's size in pixels, from "WxH".
struct ScreenSize {
    int width = 1280;
    int height = 720;
};
ScreenSize parseSize(const std::string& text);

// A whole decimal number from `low` to `high` and nothing else; `value` is left alone
// when the text is not one.
bool readNumber(std::string_view text, int low, int high, int& value);

// What `play` prints once its window is open: the keys `bindings` gives the buttons,
// read from `iniPath`, and how to quit.
void printControls(const KeyBindings& bindings, const std::string& iniPath, std::ostream& out);

// The value after an option such as --ini, or UsageError when it is missing.
std::string optionValue(const std::vector<std::string>& arguments, std::size_t& i);

// The panel for the simulated host as it is now: the bindings read from `iniPath` with
// the plug-in's rules, the world's vehicles and sounds, and the keys held.
PanelInfo currentPanel(const std::string& iniPath, const std::set<std::int32_t>& heldKeys);

}  // namespace tool
