// Replay scripts: timed key actions for `rolvanta-sim replay`, one to a line.
//
//   press KEY        the key goes down (and auto-repeats while held)
//   release KEY      the key comes up
//   tap KEY          press, hold for 3 frames (48 ms), release
//   wait N           let N milliseconds of frames pass (also written "wait Nms"): the
//                    whole 16 ms frames in N, and at least one
//   snapshot NAME    a picture of the current frame, NAME.png
//
// KEY is a key name ("F4", "Down", "Enter", "Numpad8", "Digit5", any letter case), a
// decimal key code (tool::keyCode), or a button name (bActivate ... bInto) meaning the
// key the settings file binds to it. '#' starts a comment; blank lines are allowed. A
// byte order mark at the start, as some editors write, is skipped.
#pragma once

#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

#include "settings/settings.h"

namespace tool {

constexpr std::uint32_t TAP_HOLD_MS = 48;
constexpr std::uint32_t LONGEST_WAIT_MS = 60000;
constexpr std::size_t LONGEST_SCRIPT_BYTES = std::size_t{1} << 20;

enum class ActionKind { Press, Release, Tap, Wait, Snapshot };

struct Action {
    ActionKind kind;
    int line;
    std::string keyText;   // the key as written
    std::int32_t key = 0;  // its code, once known
    int button = -1;       // a KeySlot when the key is written as a button name
    std::uint32_t waitMs = 0;
    std::string snapshot;  // the picture's file name, with ".png"
};

struct Script {
    std::string file;
    std::vector<Action> actions;
};

// A bad line: "FILE:LINE: what is wrong", with the line's bytes printable.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Script parseScript(std::istream& in, const std::string& file);
// Throws std::runtime_error when the file cannot be read, is a directory or is longer
// than LONGEST_SCRIPT_BYTES (a pipe or device may serve as the file).
Script loadScript(const std::string& path);

// Gives the button-named keys the codes `bindings` holds, and checks that every press
// and release pairs up. Throws ScriptError.
void bindKeys(Script& script, const KeyBindings& bindings);

}  // namespace tool
