// The commands of rolvanta-sim, and what `play` and `replay` share. Each command takes
// its arguments after the command's name; bad usage throws UsageError, any other
// failure std::runtime_error, with a one-line message.
#pragma once

#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "harness/session.h"
#include "sim/host.h"
#include "toolkit/arguments.h"
#include "tools/renderer.h"

namespace tool {

// The whole program: `words` are its arguments, the command's name first; `terminal`
// when `err` is a terminal, which then shows a long replay's progress. Returns the exit
// status.
int runRolvantaSim(const std::vector<std::string>& words, std::ostream& out, std::ostream& err,
                   bool terminal = false);

// `play` and `replay` of `plugin`, as the harness starts it.
int playCommand(const harness::HarnessedPlugin& plugin, const std::vector<std::string>& arguments,
                std::ostream& out, std::ostream& err);
int replayCommand(const harness::HarnessedPlugin& plugin, const std::vector<std::string>& arguments,
                  std::ostream& out, std::ostream& err, bool terminal);

// The game screen's size in pixels, from "WxH".
harness::ScreenSize parseSize(const std::string& text);

// What `play` prints once its window is open: the keys `bindings` gives the buttons,
// read from `iniPath`, and how to quit.
void printControls(const KeyBindings& bindings, const std::string& iniPath, std::ostream& out);

}  // namespace tool
