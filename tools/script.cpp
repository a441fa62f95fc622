/*
 * Turns the text of a replay script into a list of timed actions, in two stages. parseScript
 * splits the stream into words and has a ScriptReader build one Action for each line that holds
 * words, stopping at the first bad one. A key written as a button name is then known by its slot
 * alone, with its code still 0. bindKeys, run once the bindings are known, fills in those codes
 * and follows the presses and releases in script order, so it has to come before the actions are
 * played.
 */
#include "tools/script.h"

#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>

#include "toolkit/arguments.h"
#include "toolkit/keys.h"
#include "toolkit/named_file.h"
#include "toolkit/text.h"

namespace tool {

namespace {

constexpr std::string_view PICTURE_EXTENSION = ".png";

struct ActionWord {
    const char* word;
    ActionKind kind;
};
constexpr ActionWord ACTION_WORDS[] = {
    {"press", ActionKind::Press}, {"release", ActionKind::Release},   {"tap", ActionKind::Tap},
    {"wait", ActionKind::Wait},   {"snapshot", ActionKind::Snapshot},
};

// The message may quote words from the script, so it goes through printable; the file name is put
// in as given.
[[noreturn]] void bad(const std::string& file, int line, const std::string& message) {
    throw ScriptError(file + ":" + std::to_string(line) + ": " + printable(message));
}

// The permitted characters include no slash, so a name cannot lead into another directory, and
// refusing a leading dot also rules out "." and "..".
bool isSnapshotName(const std::string& name) {
    if (name.empty() || name[0] == '.' || name[0] == '-') return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!plain) return false;
    }
    return true;
}

// The match is exact, letter case included. The -1 for no match is also Action's value for a key
// that is not a button.
int buttonNamed(const std::string& text) {
    for (int slot = 0; slot < KEY_BINDING_COUNT; ++slot) {
        if (text == KEY_BINDING_NAMES[slot]) return slot;
    }
    return -1;
}

// The words of a line, without its comment.
std::vector<std::string> wordsOf(std::string text) {
    // The cut falls at the first '#', even inside a word: "tap F4#menu" is read as "tap F4". A
    // line with nothing before the '#' yields no words, and parseScript skips it.
    const std::size_t comment = text.find('#');
    if (comment != std::string::npos) text.erase(comment);
    std::istringstream words(text);
    std::vector<std::string> parts;
    // Extraction splits on whitespace, which includes a carriage return, so lines ending in CR LF
    // give the same words.
    for (std::string part; words >> part;) parts.push_back(part);
    return parts;
}

// Reads a script line by line; each bad line throws ScriptError.
class ScriptReader {
public:
    explicit ScriptReader(const std::string& file) : script_{file, {}} {}

    void line(int number, const std::vector<std::string>& words) {
        // Set before anything can fail, because fail() takes the line number from here.
        number_ = number;
        // Comes before words[1] is read: actionOf returns only when there are exactly two words.
        // It reads words[0] itself, so the caller must pass at least one.
        const ActionWord& action = actionOf(words);
        // The values follow the order of Action's fields; the -1 is the button, meaning none yet.
        Action step{action.kind, number, {}, 0, -1, 0, {}};
        const std::string& argument = words[1];
        switch (action.kind) {
            case ActionKind::Press:
            case ActionKind::Release:
            case ActionKind::Tap: readKey(argument, step); break;
            case ActionKind::Wait: step.waitMs = readWait(argument); break;
            case ActionKind::Snapshot: step.snapshot = readSnapshot(argument); break;
        }
        script_.actions.push_back(step);
    }

    // Moves the script out, so this is the last call made on a reader.
    Script take() { return std::move(script_); }

private:
    [[noreturn]] void fail(const std::string& message) const {
        bad(script_.file, number_, message);
    }

    // The action the first word names, with its one argument.
    const ActionWord& actionOf(const std::vector<std::string>& words) const {
        const ActionWord* action = nullptr;
        for (const ActionWord& candidate : ACTION_WORDS) {
            if (words[0] == candidate.word) action = &candidate;
        }
        // Tested before the word count, so a lone "jump" is reported as an unknown action and not
        // as one that lacks an argument.
        if (action == nullptr)
            fail("unknown action '" + words[0] + "' (use press, release, tap, wait or snapshot)");
        if (words.size() != 2) {
            fail(std::string(action->word) +
                 (words.size() < 2 ? " needs one argument" : " takes one argument"));
        }
        return *action;
    }

    void readKey(const std::string& argument, Action& step) const {
        step.keyText = argument;
        // Button names are tried first. For a button the key code stays 0 until bindKeys looks the
        // slot up; a key name or number gets its code here.
        step.button = buttonNamed(argument);
        if (step.button >= 0) return;
        const std::optional<std::int32_t> code = keyCode(argument);
        if (!code) {
            fail("unknown key '" + argument + "' (a key name, a code from 1 to " +
                 std::to_string(KEY_STATE_COUNT - 1) + ", or bActivate ... bInto)");
        }
        if (isMouseButton(*code)) {
            fail("'" + argument + "' is a mouse button (code " + std::to_string(*code) +
                 "): the game forwards keyboard messages only, so the plug-in never gets it");
        }
        step.key = *code;
    }

    std::uint32_t readWait(const std::string& argument) const {
        std::string_view digits = argument;
        // "500ms" becomes "500". The length test leaves a bare "ms" whole, so it is not cut down
        // to an empty text.
        if (digits.size() > 2 && digits.ends_with("ms")) digits.remove_suffix(2);
        int ms = 0;
        if (!readNumber(digits, 1, LONGEST_WAIT_MS, ms)) {
            fail("wait needs milliseconds from 1 to " + std::to_string(LONGEST_WAIT_MS) +
                 ", not '" + argument + "'");
        }
        return static_cast<std::uint32_t>(ms);
    }

    // The picture's file name, once in the script.
    std::string readSnapshot(const std::string& argument) {
        std::string name = argument;
        // "shot.png" and "shot" both end up as "shot.png", so using the two in one script counts
        // as a repeat. A bare ".png" is too short to be stripped and is then refused for its
        // leading dot.
        if (name.size() > PICTURE_EXTENSION.size() && name.ends_with(PICTURE_EXTENSION))
            name.resize(name.size() - PICTURE_EXTENSION.size());
        if (!isSnapshotName(name)) {
            fail("snapshot name '" + argument +
                 "' is not a plain file name (letters, digits, '-', '_', '.')");
        }
        const std::string picture = name + std::string(PICTURE_EXTENSION);
        // insert reports false when the name is already in the set; a second picture would have
        // the same file name as the first.
        if (!snapshots_.insert(picture).second) fail("a second snapshot named '" + name + "'");
        return picture;
    }

    Script script_;
    std::set<std::string> snapshots_;
    int number_ = 0;
};

}  // namespace

Script parseScript(std::istream& in, const std::string& file) {
    ScriptReader reader(file);
    std::string text;
    // Blank and comment lines are counted too, so the number in an error is the line's number in
    // the file.
    for (int number = 1; std::getline(in, text); ++number) {
        // Left in place, the mark would stick to the first word and make it an unknown action.
        if (number == 1 && text.starts_with(BYTE_ORDER_MARK)) text.erase(0, BYTE_ORDER_MARK.size());
        const std::vector<std::string> words = wordsOf(text);
        if (!words.empty()) reader.line(number, words);
    }
    return reader.take();
}

Script loadScript(const std::string& path) {
    const FileStart start = readFileStart(path, LONGEST_SCRIPT_BYTES, "replay script " + path);
    if (start.cut) {
        throw std::runtime_error("replay script " + path + " is longer than " +
                                 std::to_string(LONGEST_SCRIPT_BYTES >> 20) +
                                 " MiB, the most a script may hold");
    }
    std::istringstream lines(start.bytes);
    return parseScript(lines, path);
}

// Changes the script in place. The button slots stay set, so a later call with other bindings
// works the button keys out afresh. Keys are tracked by code and not by spelling, so a key and a
// button bound to it count as the same key.
void bindKeys(Script& script, const KeyBindings& bindings) {
    std::map<std::int32_t, int> held;  // key -> the line that pressed it
    for (Action& action : script.actions) {
        // Waits and snapshots carry no key and must not reach the lookup below.
        if (action.kind != ActionKind::Press && action.kind != ActionKind::Release &&
            action.kind != ActionKind::Tap) {
            continue;
        }
        if (action.button >= 0) {
            const std::int32_t code = bindings.keys[action.button];
            if (isNeverDown(code)) {
                bad(script.file, action.line,
                    action.keyText + " has no usable key in the settings file");
            }
            action.key = code;
        }
        const std::string key = "'" + action.keyText + "'";
        const auto pressed = held.find(action.key);
        if (action.kind == ActionKind::Release) {
            if (pressed == held.end())
                bad(script.file, action.line, "release of " + key + ", which is not held");
            held.erase(pressed);
        } else if (pressed != held.end()) {
            bad(script.file, action.line,
                key + " is still held from line " + std::to_string(pressed->second));
        } else if (action.kind == ActionKind::Press) {
            // A tap is not recorded, since it releases its own key; the same key can be pressed on
            // the next line.
            held[action.key] = action.line;
        }
    }
}

}  // namespace tool
