#include "tools/script.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>

#include "tools/keys.h"
#include "tools/text.h"

namespace tool {

namespace fs = std::filesystem;

namespace {

constexpr char PICTURE_EXTENSION[] = ".png";
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

struct ActionWord {
    const char* word;
    ActionKind kind;
};
constexpr ActionWord ACTION_WORDS[] = {
    {"press", ActionKind::Press}, {"release", ActionKind::Release},   {"tap", ActionKind::Tap},
    {"wait", ActionKind::Wait},   {"snapshot", ActionKind::Snapshot},
};

[[noreturn]] void bad(const std::string& file, int line, const std::string& message) {
    throw ScriptError(file + ":" + std::to_string(line) + ": " + printable(message));
}

bool isSnapshotName(const std::string& name) {
    if (name.empty() || name[0] == '.' || name[0] == '-') return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!plain) return false;
    }
    return true;
}

int buttonNamed(const std::string& text) {
    for (int slot = 0; slot < KEY_BINDING_COUNT; ++slot) {
        if (text == KEY_BINDING_NAMES[slot]) return slot;
    }
    return -1;
}

}  // namespace

Script parseScript(std::istream& in, const std::string& file) {
    Script script{file, {}};
    std::set<std::string> snapshots;
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        if (number == 1 && text.rfind(BYTE_ORDER_MARK, 0) == 0)
            text.erase(0, BYTE_ORDER_MARK.size());
        const std::size_t comment = text.find('#');
        if (comment != std::string::npos) text.erase(comment);
        std::istringstream words(text);
        std::vector<std::string> parts;
        for (std::string part; words >> part;) parts.push_back(part);
        if (parts.empty()) continue;

        const ActionWord* action = nullptr;
        for (const ActionWord& candidate : ACTION_WORDS) {
            if (parts[0] == candidate.word) action = &candidate;
        }
        if (action == nullptr) {
            bad(file, number,
                "unknown action '" + parts[0] + "' (use press, release, tap, wait or snapshot)");
        }
        if (parts.size() != 2) {
            bad(file, number,
                std::string(action->word) +
                    (parts.size() < 2 ? " needs one argument" : " takes one argument"));
        }
        Action step{action->kind, number, {}, 0, -1, 0, {}};
        const std::string& argument = parts[1];
        switch (action->kind) {
            case ActionKind::Press:
            case ActionKind::Release:
            case ActionKind::Tap: {
                step.keyText = argument;
                step.button = buttonNamed(argument);
                if (step.button >= 0) break;
                const std::optional<std::int32_t> code = keyCode(argument);
                if (!code)
                    bad(file, number,
                        "unknown key '" + argument +
                            "' (a key name, a code from 1 to 254, or bActivate ... bInto)");
                step.key = *code;
                break;
            }
            case ActionKind::Wait: {
                std::string_view digits = argument;
                if (digits.size() > 2 && digits.substr(digits.size() - 2) == "ms")
                    digits.remove_suffix(2);
                std::uint32_t ms = 0;
                const auto [end, error] =
                    std::from_chars(digits.data(), digits.data() + digits.size(), ms);
                if (error != std::errc() || end != digits.data() + digits.size() || ms == 0 ||
                    ms > LONGEST_WAIT_MS) {
                    bad(file, number,
                        "wait needs milliseconds from 1 to " + std::to_string(LONGEST_WAIT_MS) +
                            ", not '" + argument + "'");
                }
                step.waitMs = ms;
                break;
            }
            case ActionKind::Snapshot: {
                std::string name = argument;
                const std::size_t extension = sizeof PICTURE_EXTENSION - 1;
                if (name.size() > extension &&
                    name.compare(name.size() - extension, extension, PICTURE_EXTENSION) == 0) {
                    name.resize(name.size() - extension);
                }
                if (!isSnapshotName(name)) {
                    bad(file, number,
                        "snapshot name '" + argument +
                            "' is not a plain file name (letters, digits, '-', '_', '.')");
                }
                step.snapshot = name + PICTURE_EXTENSION;
                if (!snapshots.insert(step.snapshot).second)
                    bad(file, number, "a second snapshot named '" + name + "'");
                break;
            }
        }
        script.actions.push_back(step);
    }
    return script;
}

Script loadScript(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    const std::string cannot = "cannot read replay script " + path + ": ";
    if (error) throw std::runtime_error(cannot + error.message());
    if (fs::is_directory(status)) throw std::runtime_error(cannot + "it is a directory");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(cannot + std::strerror(errno));
    // One byte past the limit tells a script that is too long, and stops a device or
    // pipe that never ends.
    std::string text(LONGEST_SCRIPT_BYTES + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) throw std::runtime_error(cannot + std::strerror(errno));
    if (static_cast<std::size_t>(in.gcount()) > LONGEST_SCRIPT_BYTES) {
        throw std::runtime_error("replay script " + path + " is longer than " +
                                 std::to_string(LONGEST_SCRIPT_BYTES >> 20) +
                                 " MiB, the most a script may hold");
    }
    text.resize(static_cast<std::size_t>(in.gcount()));
    std::istringstream lines(text);
    return parseScript(lines, path);
}

void bindKeys(Script& script, const KeyBindings& bindings) {
    std::map<std::int32_t, int> held;  // key -> the line that pressed it
    for (Action& action : script.actions) {
        if (action.kind != ActionKind::Press && action.kind != ActionKind::Release &&
            action.kind != ActionKind::Tap) {
            continue;
        }
        if (action.button >= 0) {
            const std::int32_t code = bindings.keys[action.button];
            if (code < 1 || code >= KEY_CODE_LIMIT) {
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
            held[action.key] = action.line;
        }
    }
}

}  // namespace tool
