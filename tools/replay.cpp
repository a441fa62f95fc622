// `rolvanta-sim replay`: a script of timed key actions run on the simulated host
// without a display, leaving pictures of the frames asked for, the trace of every
// native call, and a summary.
#include <SDL.h>
#include <SDL_image.h>

#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "sim/host.h"
#include "sim/menu_screen.h"
#include "sim/natives_table.h"
#include "tools/commands.h"
#include "tools/script.h"
#include "tools/session.h"

namespace tool {

namespace fs = std::filesystem;

namespace {

constexpr char TRACE_FILE[] = "trace.txt";
constexpr char SUMMARY_FILE[] = "summary.txt";
constexpr char DEFAULT_OUT[] = "replay-out";

std::string shortestFloat(std::uint64_t slot) {
    const std::uint32_t bits = static_cast<std::uint32_t>(slot);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// One native call as the game got it: integers signed, floats in their shortest exact
// form, strings quoted, addresses as '&'.
std::string describeCall(const sim::NativeCallRecord& call) {
    if (call.hash == 0) return call.name + "(" + std::to_string(call.arguments.at(0)) + ")";
    const sim::NativeInfo* native = sim::findNative(call.hash);
    const std::string kinds = native != nullptr ? native->arguments : "";
    std::string out = call.name + "(";
    std::size_t text = 0;
    for (std::size_t i = 0; i < call.arguments.size(); ++i) {
        const std::uint64_t slot = call.arguments[i];
        const char kind = i < kinds.size() ? kinds[i] : '?';
        out += i == 0 ? "" : ", ";
        if (kind == 'i') {
            out += std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(slot)));
        } else if (kind == 'f') {
            out += shortestFloat(slot);
        } else if (kind == 's' && slot != 0 && text < call.texts.size()) {
            out += "\"" + call.texts[text++] + "\"";
        } else if (kind == 'p') {
            out += "&";
        } else {
            char hex[24];
            std::snprintf(hex, sizeof hex, "0x%llx", static_cast<unsigned long long>(slot));
            out += hex;
        }
    }
    return out + ")";
}

std::string trimmed(const std::string& title) {
    const std::size_t start = title.find_first_not_of(' ');
    return start == std::string::npos ? "" : title.substr(start);
}

std::string seconds(std::uint64_t ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%7.2f s", static_cast<double>(ms) / 1000.0);
    return text;
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};

class Replay {
public:
    Replay(const std::string& iniPath, const fs::path& outDir, ScreenSize screen)
        : iniPath_(iniPath), outDir_(outDir), screen_(screen),
          picture_(SDL_CreateRGBSurfaceWithFormat(0, screen.width + PANEL_WIDTH, screen.height, 32,
                                                  SDL_PIXELFORMAT_RGB888)) {
        if (!picture_) throw std::runtime_error(std::string("cannot make a picture: ") + SDL_GetError());
        target_.reset(SDL_CreateSoftwareRenderer(picture_.get()));
        if (!target_) throw std::runtime_error(std::string("cannot draw offscreen: ") + SDL_GetError());
        renderer_ = std::make_unique<Renderer>(target_.get());
    }

    // Runs the script from the plug-in's load; writes the pictures and the trace.
    void run(const Script& script) {
        std::error_code error;
        fs::create_directories(outDir_, error);
        trace_.open(outDir_ / TRACE_FILE);
        if (!trace_) throw std::runtime_error("cannot write to " + outDir_.string());
        trace_ << "# frame tick call: every native call and scriptWait of the plug-in, in order\n";

        sim::HostOptions options;
        options.recordFrames = false;
        startPlugin(options);
        sim::host().world().screenWidth = screen_.width;
        sim::host().world().screenHeight = screen_.height;
        for (const Action& action : script.actions) perform(action);
        if (!trace_) throw std::runtime_error("cannot write " + (outDir_ / TRACE_FILE).string());
    }

    std::string summary(const std::string& scriptPath) const {
        sim::Host& host = sim::host();
        std::ostringstream out;
        out << "replay of " << scriptPath << " with " << iniPath_ << "\n"
            << "screen " << screen_.width << "x" << screen_.height << ", " << host.frameIndex() << " frames ("
            << static_cast<double>(host.elapsedMs()) / 1000.0 << " s)\n\nmenus visited:\n";
        if (menus_.empty()) out << "  none\n";
        for (const auto& [at, title] : menus_) out << "  " << seconds(at) << "  " << title << "\n";
        out << "\nvehicles created:\n";
        if (host.world().vehicles.empty()) out << "  none\n";
        for (const sim::Vehicle& v : host.world().vehicles) {
            char line[200];
            std::snprintf(line, sizeof line, "  %s  %s at (%.1f, %.1f, %.1f), heading %.1f, %s\n",
                          seconds(v.frame * sim::HostOptions().frameMs).c_str(), v.model.c_str(), v.x, v.y, v.z,
                          v.heading, v.driverSeated ? "player at the wheel" : "no one in it");
            out << line;
        }
        out << "\nsounds played: " << host.world().sounds.size() << "\n\npictures in " << outDir_.string() << ":\n";
        if (pictures_.empty()) out << "  none\n";
        for (const std::string& picture : pictures_) out << "  " << picture << "\n";
        out << "\ntrace: " << (outDir_ / TRACE_FILE).string() << " (" << traced_ << " calls)\n";
        return out.str();
    }

private:
    void perform(const Action& action) {
        sim::Host& host = sim::host();
        switch (action.kind) {
            case ActionKind::Press:
                host.press(static_cast<std::uint32_t>(action.key));
                held_.insert(action.key);
                break;
            case ActionKind::Release:
                host.release(static_cast<std::uint32_t>(action.key));
                held_.erase(action.key);
                break;
            case ActionKind::Tap:
                host.press(static_cast<std::uint32_t>(action.key));
                held_.insert(action.key);
                advance(TAP_HOLD_MS);
                host.release(static_cast<std::uint32_t>(action.key));
                held_.erase(action.key);
                break;
            case ActionKind::Wait:
                advance(action.waitMs);
                break;
            case ActionKind::Snapshot:
                snapshot(action.snapshot);
                break;
        }
    }

    // The whole frames that fit in `ms`, and at least one, as the host runs them.
    void advance(std::uint32_t ms) {
        sim::Host& host = sim::host();
        const std::uint32_t frameMs = sim::HostOptions().frameMs;
        const std::uint32_t frames = std::max<std::uint32_t>(1, ms / frameMs);
        for (std::uint32_t i = 0; i < frames; ++i) {
            host.step();
            for (const sim::NativeCallRecord& call : host.calls()) {
                trace_ << call.frame << " " << call.tick << " " << describeCall(call) << "\n";
            }
            traced_ += host.calls().size();
            host.clearCalls();
            const sim::Frame& frame = host.lastFrame();
            if (frame.items.empty()) continue;
            const std::string title = trimmed(sim::readMenu(frame).title);
            if (menus_.empty() || menus_.back().second != title) menus_.emplace_back(host.elapsedMs(), title);
        }
    }

    void snapshot(const std::string& name) {
        renderer_->draw(sim::host().lastFrame(), screen_.width, screen_.height, currentPanel(iniPath_, held_),
                        picture_->w, picture_->h);
        const fs::path file = outDir_ / name;
        if (IMG_SavePNG(picture_.get(), file.c_str()) != 0) {
            throw std::runtime_error("cannot write " + file.string() + ": " + IMG_GetError());
        }
        pictures_.push_back(name);
    }

    std::string iniPath_;
    fs::path outDir_;
    ScreenSize screen_;
    std::unique_ptr<SDL_Surface, SurfaceDeleter> picture_;
    std::unique_ptr<SDL_Renderer, RendererDeleter> target_;
    std::unique_ptr<Renderer> renderer_;
    std::ofstream trace_;
    std::size_t traced_ = 0;
    std::set<std::int32_t> held_;
    std::vector<std::pair<std::uint64_t, std::string>> menus_;
    std::vector<std::string> pictures_;
};

}  // namespace

int replayCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream&) {
    std::string scriptPath, ini = "Rolvanta.ini", outDir = DEFAULT_OUT;
    ScreenSize screen;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--ini") {
            ini = optionValue(arguments, i);
        } else if (arguments[i] == "--out") {
            outDir = optionValue(arguments, i);
        } else if (arguments[i] == "--size") {
            screen = parseSize(optionValue(arguments, i));
        } else if (scriptPath.empty() && arguments[i].rfind("--", 0) != 0) {
            scriptPath = arguments[i];
        } else {
            throw UsageError("unexpected argument '" + arguments[i] + "'");
        }
    }
    if (scriptPath.empty()) throw UsageError("which script? rolvanta-sim replay SCRIPT");

    // The settings link moves the process into a private directory: paths first.
    ini = fs::absolute(ini).string();
    const fs::path outPath = fs::absolute(outDir);
    Script script = loadScript(scriptPath);
    const SettingsLink link(ini);
    bindKeys(script, readSettingsLikeThePlugin().bindings);
    Replay replay(ini, outPath, screen);
    replay.run(script);
    const std::string summary = replay.summary(scriptPath);
    std::ofstream(outPath / SUMMARY_FILE) << summary;
    out << summary << "summary: " << (outPath / SUMMARY_FILE).string() << "\n";
    return 0;
}

}  // namespace tool
