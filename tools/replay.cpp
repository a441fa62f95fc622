// `rolvanta-sim replay`: a script of timed key actions run on the simulated host
// without a display, leaving pictures of the frames asked for, the trace of the
// native calls up to a size limit, and a summary.
#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "harness/menu_screen.h"
#include "harness/session.h"
#include "harness/trace_line.h"
#include "host/settings_file.h"
#include "sim/host.h"
#include "toolkit/named_file.h"
#include "toolkit/text.h"
#include "tools/commands.h"
#include "tools/script.h"

namespace tool {

namespace fs = std::filesystem;

namespace {

constexpr char TRACE_FILE[] = "trace.txt";
constexpr char SUMMARY_FILE[] = "summary.txt";
// The files a replay wrote in its folder, one name a line, so that the next replay
// into the folder can clear them and tell them from anyone else's.
constexpr char WRITTEN_FILES[] = ".rolvanta-replay";
constexpr char DEFAULT_OUT[] = "replay-out";
constexpr int DEFAULT_TRACE_MIB = 64;
constexpr int LARGEST_TRACE_MIB = 4096;
constexpr int MIB_SHIFT = 20;
// A script's simulated time: ten minutes (about ten seconds of running) unless
// --time-limit says otherwise, and at most a day.
constexpr int DEFAULT_TIME_LIMIT_SECONDS = 600;
constexpr int LARGEST_TIME_LIMIT_SECONDS = 86400;
constexpr std::uint64_t MS_PER_SECOND = 1000;
// A PNG's most: 4 bytes a pixel and a filter byte a row, stored without compression,
// and room for its headers and blocks.
constexpr std::size_t PNG_BYTES_PER_PIXEL = 4;
constexpr std::size_t PNG_OVERHEAD_BYTES = std::size_t{1} << MIB_SHIFT;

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

[[noreturn]] void cannotWrite(const fs::path& path) {
    throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(errno));
}

// The picture as PNG bytes, made in memory so that the file's write is checked as every
// other: a buffer that holds the picture even without compression.
std::string pngBytes(SDL_Surface* picture) {
    const std::size_t room = std::size_t(picture->w) * picture->h * PNG_BYTES_PER_PIXEL +
                             std::size_t(picture->h) + PNG_OVERHEAD_BYTES;
    std::string bytes(room, '\0');
    SDL_RWops* memory = SDL_RWFromMem(bytes.data(), static_cast<int>(room));
    if (memory == nullptr || IMG_SavePNG_RW(picture, memory, 0) != 0) {
        if (memory != nullptr) SDL_RWclose(memory);
        throw std::runtime_error(std::string("cannot make a PNG picture: ") + IMG_GetError());
    }
    bytes.resize(static_cast<std::size_t>(SDL_RWtell(memory)));
    SDL_RWclose(memory);
    return bytes;
}

// The names in the list of an earlier replay into `dir`. The list is replay's own, not
// an input anyone names: when it is missing or cannot be read the folder is taken as
// someone else's, which the caller refuses unless it is empty.
std::set<std::string> earlierFiles(const fs::path& dir) {
    std::set<std::string> names;
    std::ifstream in(dir / WRITTEN_FILES);
    for (std::string name; std::getline(in, name);) names.insert(name);
    return names;
}

// Removes what an earlier replay wrote in `dir`; refuses a folder holding anything else.
void clearEarlierReplay(const fs::path& dir) {
    const std::set<std::string> earlier = earlierFiles(dir);
    std::vector<fs::path> old;
    std::error_code error;
    for (fs::directory_iterator entry(dir, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name == WRITTEN_FILES) continue;
        if (earlier.count(name) == 0 || entry->is_directory()) {
            throw std::runtime_error("--out folder " + dir.string() +
                                     " holds files that replay did not write, such as '" +
                                     printable(name) + "': name a new or empty folder");
        }
        old.push_back(entry->path());
    }
    if (error)
        throw std::runtime_error("cannot read the --out folder " + dir.string() + ": " +
                                 error.message());
    for (const fs::path& file : old) {
        if (!fs::remove(file, error) && error) {
            throw std::runtime_error("cannot remove " + file.string() +
                                     " of an earlier replay: " + error.message());
        }
    }
}

// The files a replay writes in its --out folder: all of them, or none when the run
// fails part-way.
class Output {
public:
    // Makes `dir` ready before anything is simulated: the earlier replay's files gone,
    // the list of the new ones written, and each made empty, so that a name the file
    // system refuses fails now. Throws with nothing of this run left.
    Output(const fs::path& dir, const std::vector<std::string>& files) : dir_(dir), files_(files) {
        std::error_code error;
        const fs::file_status status = fs::status(dir, error);
        if (fs::exists(status) && !fs::is_directory(status))
            throw std::runtime_error("--out " + dir.string() + " is a file, not a folder");
        if (fs::is_directory(status)) clearEarlierReplay(dir);
        madeDir_ = !fs::exists(status);
        fs::create_directories(dir, error);
        if (error)
            throw std::runtime_error("cannot make the --out folder " + dir.string() + ": " +
                                     error.message());
        try {
            std::string list;
            for (const std::string& file : files) list += file + "\n";
            writeWhole(dir / WRITTEN_FILES, list);
            for (const std::string& file : files) writeWhole(dir / file, "");
        } catch (...) {
            discard();
            throw;
        }
    }

    // Removes what this run wrote, and the folder when this run made it.
    void discard() const {
        std::error_code ignored;
        for (const std::string& file : files_) fs::remove(dir_ / file, ignored);
        fs::remove(dir_ / WRITTEN_FILES, ignored);
        if (madeDir_) fs::remove(dir_, ignored);
    }

private:
    fs::path dir_;
    std::vector<std::string> files_;
    bool madeDir_ = false;
};

std::vector<std::string> filesOf(const Script& script, bool tracing) {
    std::vector<std::string> files = {SUMMARY_FILE};
    if (tracing) files.push_back(TRACE_FILE);
    for (const Action& action : script.actions) {
        if (action.kind == ActionKind::Snapshot) files.push_back(action.snapshot);
    }
    return files;
}

// trace.txt, or none when the limit is 0. It stops before the first line that would
// take it past the limit, with a note saying so.
class Trace {
public:
    Trace(const fs::path& file, int limitMib)
        : file_(file), limit_(std::uint64_t(limitMib) << MIB_SHIFT) {
        if (limit_ == 0) return;
        out_.open(file_);
        if (!out_) cannotWrite(file_);
        write("# frame tick call: every native call and scriptWait of the plug-in, in order\n");
    }

    bool on() const { return limit_ != 0; }

    void add(const std::vector<sim::NativeCallRecord>& calls) {
        for (const sim::NativeCallRecord& call : calls) {
            ++calls_;
            if (full_) continue;
            const std::string line = harness::traceLine(call) + "\n";
            if (bytes_ + line.size() > limit_) {
                full_ = true;
                write("# trace stopped at its limit of " + std::to_string(limit_ >> MIB_SHIFT) +
                      " MiB (--trace-limit MIB, or --no-trace to leave it out): the calls from "
                      "frame " +
                      std::to_string(call.frame) + " on are not written\n");
                continue;
            }
            write(line);
            ++written_;
        }
    }

    void close() {
        if (!on()) return;
        out_.close();
        if (!out_) cannotWrite(file_);
    }

    std::string summary() const {
        if (!on()) return "trace: left out (--no-trace)\n";
        std::string text = "trace: " + file_.string() + " (";
        if (full_) {
            text += "the first " + std::to_string(written_) + " of " + std::to_string(calls_) +
                    " calls: it stopped at its limit of " + std::to_string(limit_ >> MIB_SHIFT) +
                    " MiB";
        } else {
            text += std::to_string(calls_) + " calls";
        }
        return text + ")\n";
    }

private:
    void write(const std::string& text) {
        if (!(out_ << text)) cannotWrite(file_);
        bytes_ += text.size();
    }

    fs::path file_;
    std::uint64_t limit_;
    std::ofstream out_;
    std::uint64_t bytes_ = 0;
    std::size_t calls_ = 0, written_ = 0;
    bool full_ = false;
};

struct ReplayArguments {
    std::string script;
    std::string ini = SETTINGS_FILE_NAME;
    std::string outDir = DEFAULT_OUT;
    harness::ScreenSize screen;
    int traceMib = DEFAULT_TRACE_MIB;  // 0: no trace
    int timeLimitSeconds = DEFAULT_TIME_LIMIT_SECONDS;
};

// The whole number from `low` to `high` after an option, or UsageError saying `what`.
int numberAfter(const std::vector<std::string>& arguments, std::size_t& i, int low, int high,
                const std::string& what) {
    const std::string option = arguments[i];
    const std::string value = optionValue(arguments, i);
    int number = 0;
    if (!readNumber(value, low, high, number)) {
        throw UsageError(option + " needs " + what + " from " + std::to_string(low) + " to " +
                         std::to_string(high) + ", not '" + value + "'");
    }
    return number;
}

ReplayArguments readReplayArguments(const std::vector<std::string>& arguments) {
    ReplayArguments replay;
    bool traceLimited = false, noTrace = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--ini") {
            replay.ini = nameAfter(arguments, i, "a file");
        } else if (argument == "--out") {
            replay.outDir = nameAfter(arguments, i, "a folder");
        } else if (argument == "--size") {
            replay.screen = parseSize(optionValue(arguments, i));
        } else if (argument == "--trace-limit") {
            traceLimited = true;
            replay.traceMib = numberAfter(arguments, i, 1, LARGEST_TRACE_MIB, "whole MiB");
        } else if (argument == "--time-limit") {
            replay.timeLimitSeconds =
                numberAfter(arguments, i, 1, LARGEST_TIME_LIMIT_SECONDS, "whole seconds");
        } else if (argument == "--no-trace") {
            noTrace = true;
        } else if (replay.script.empty() && !isOption(argument)) {
            replay.script = argument;
        } else {
            throw unexpectedArgument(argument);
        }
    }
    if (replay.script.empty()) throw UsageError("which script? rolvanta-sim replay SCRIPT");
    if (traceLimited && noTrace)
        throw UsageError("--trace-limit and --no-trace are alternatives: give one of them");
    if (noTrace) replay.traceMib = 0;
    return replay;
}

// The frames a wait of `ms` runs: whole frames, rounded down, and at least one.
std::uint32_t framesOf(std::uint32_t ms) { return std::max<std::uint32_t>(1, ms / sim::FRAME_MS); }

// The simulated time the script's actions take.
std::uint64_t scriptMs(const Script& script) {
    std::uint64_t frames = 0;
    for (const Action& action : script.actions) {
        if (action.kind == ActionKind::Wait) frames += framesOf(action.waitMs);
        if (action.kind == ActionKind::Tap) frames += framesOf(TAP_HOLD_MS);
    }
    return frames * sim::FRAME_MS;
}

// The script's simulated time, refused before the first frame when past the limit.
std::uint64_t checkTimeLimit(const Script& script, int limitSeconds) {
    const std::uint64_t ms = scriptMs(script);
    if (ms > std::uint64_t(limitSeconds) * MS_PER_SECOND) {
        throw std::runtime_error(
            "replay script " + script.file + " runs for " + std::to_string(ms / MS_PER_SECOND) +
            " s of simulated time, more than the limit of " + std::to_string(limitSeconds) +
            " s; --time-limit SECONDS allows up to " + std::to_string(LARGEST_TIME_LIMIT_SECONDS));
    }
    return ms;
}

// On a terminal, a line of how far the frames have come, drawn at the first look at the
// clock, redrawn a few times a second and cleared at the end; nothing elsewhere.
class Progress {
public:
    Progress(std::ostream* terminal, std::uint64_t totalMs)
        : terminal_(terminal),
          totalMs_(totalMs),
          start_(Clock::now()),
          shown_(start_ - REDRAW_EVERY) {}
    ~Progress() {
        if (terminal_ != nullptr && drawn_) *terminal_ << "\r\033[K" << std::flush;
    }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void frame(std::uint64_t elapsedMs) {
        ++frames_;
        if (terminal_ == nullptr || frames_ % FRAMES_PER_CLOCK_LOOK != 0) return;
        const Clock::time_point now = Clock::now();
        if (now - shown_ < REDRAW_EVERY) return;
        shown_ = now;
        drawn_ = true;
        const double realSeconds = std::chrono::duration<double>(now - start_).count();
        char line[128];
        std::snprintf(line, sizeof line, "\rreplay: %.1f s of %.1f s simulated, %.0f frames/s",
                      double(elapsedMs) / MS_PER_SECOND, double(totalMs_) / MS_PER_SECOND,
                      double(frames_) / realSeconds);
        *terminal_ << line << "\033[K" << std::flush;
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr std::uint64_t FRAMES_PER_CLOCK_LOOK = 64;
    static constexpr std::chrono::milliseconds REDRAW_EVERY{250};

    std::ostream* terminal_;
    std::uint64_t totalMs_;
    Clock::time_point start_, shown_;
    std::uint64_t frames_ = 0;
    bool drawn_ = false;
};

class Replay {
public:
    Replay(const harness::HarnessedPlugin& plugin, const std::string& iniPath,
           const fs::path& outDir, harness::ScreenSize screen, int traceMib)
        : plugin_(plugin),
          iniPath_(iniPath),
          outDir_(outDir),
          screen_(screen),
          trace_(outDir / TRACE_FILE, traceMib),
          picture_(SDL_CreateRGBSurfaceWithFormat(0, screen.width + harness::PANEL_WIDTH,
                                                  screen.height, 32, SDL_PIXELFORMAT_RGB888)) {
        if (!picture_)
            throw std::runtime_error(std::string("cannot make a picture: ") + SDL_GetError());
        target_.reset(SDL_CreateSoftwareRenderer(picture_.get()));
        if (!target_)
            throw std::runtime_error(std::string("cannot draw offscreen: ") + SDL_GetError());
        renderer_ = std::make_unique<Renderer>(target_.get());
    }

    // Runs the script from the plug-in's load; writes the pictures and the trace.
    void run(const Script& script, Progress& progress) {
        host_ = &harness::startPluginIn(iniPath_, screen_, trace_.on(), sim::FRAME_MS, plugin_);
        progress_ = &progress;
        for (const Action& action : script.actions) perform(action);
        trace_.close();
    }

    std::string summary(const std::string& scriptPath) const {
        sim::Host& host = *host_;
        std::ostringstream out;
        out << "replay of " << scriptPath << " with " << iniPath_ << "\n"
            << "screen " << screen_.width << "x" << screen_.height << ", " << host.frameIndex()
            << " frames (" << static_cast<double>(host.elapsedMs()) / 1000.0
            << " s)\n\nmenus visited:\n";
        if (menus_.empty()) out << "  none\n";
        for (const auto& [at, title] : menus_) out << "  " << seconds(at) << "  " << title << "\n";
        out << "\nvehicles created:\n";
        if (host.world().vehicles.empty()) out << "  none\n";
        for (const sim::Vehicle& v : host.world().vehicles) {
            char line[200];
            std::snprintf(line, sizeof line, "  %s  %s at (%.1f, %.1f, %.1f), heading %.1f, %s\n",
                          seconds(v.frame * sim::FRAME_MS).c_str(), v.model.c_str(), v.x, v.y, v.z,
                          v.heading, v.driverSeated ? "player at the wheel" : "no one in it");
            out << line;
        }
        out << "\nsounds played: " << host.world().sounds.size() << "\n\npictures in "
            << outDir_.string() << ":\n";
        if (pictures_.empty()) out << "  none\n";
        for (const std::string& picture : pictures_) out << "  " << picture << "\n";
        out << "\n" << trace_.summary();
        return out.str();
    }

private:
    void perform(const Action& action) {
        sim::Host& host = *host_;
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
            case ActionKind::Wait: advance(action.waitMs); break;
            case ActionKind::Snapshot: snapshot(action.snapshot); break;
        }
    }

    void advance(std::uint32_t ms) {
        sim::Host& host = *host_;
        const std::uint32_t frames = framesOf(ms);
        for (std::uint32_t i = 0; i < frames; ++i) {
            host.step();
            progress_->frame(host.elapsedMs());
            settings_.update();
            trace_.add(host.calls());
            host.clearCalls();
            const sim::Frame& frame = host.lastFrame();
            if (frame.items.empty()) continue;
            const std::string title = trimmed(harness::readMenu(frame).title);
            if (menus_.empty() || menus_.back().second != title)
                menus_.emplace_back(host.elapsedMs(), title);
        }
    }

    void snapshot(const std::string& name) {
        renderer_->draw(host_->lastFrame(), screen_.width, screen_.height,
                        harness::currentPanel(*host_, settings_, held_), picture_->w, picture_->h);
        writeWhole(outDir_ / name, pngBytes(picture_.get()));
        pictures_.push_back(name);
    }

    const harness::HarnessedPlugin& plugin_;
    std::string iniPath_;
    fs::path outDir_;
    harness::ScreenSize screen_;
    Trace trace_;
    sim::Host* host_ = nullptr;  // once the script runs
    Progress* progress_ = nullptr;
    std::unique_ptr<SDL_Surface, SurfaceDeleter> picture_;
    std::unique_ptr<SDL_Renderer, RendererDeleter> target_;
    std::unique_ptr<Renderer> renderer_;
    std::set<std::int32_t> held_;
    harness::SettingsWatch settings_{iniPath_};
    std::vector<std::pair<std::uint64_t, std::string>> menus_;
    std::vector<std::string> pictures_;
};

}  // namespace

int replayCommand(const harness::HarnessedPlugin& plugin, const std::vector<std::string>& arguments,
                  std::ostream& out, std::ostream& err, bool terminal) {
    ReplayArguments replay = readReplayArguments(arguments);
    const std::string ini = fs::absolute(replay.ini).string();
    const fs::path outPath = fs::absolute(replay.outDir);
    Script script = loadScript(replay.script);
    const std::uint64_t totalMs = checkTimeLimit(script, replay.timeLimitSeconds);
    harness::requireSettingsFile(ini);
    bindKeys(script, harness::readSettingsLikeThePlugin(ini).bindings);
    const Output output(outPath, filesOf(script, replay.traceMib != 0));
    std::string summary;
    try {
        Replay run(plugin, ini, outPath, replay.screen, replay.traceMib);
        Progress progress(terminal ? &err : nullptr, totalMs);
        run.run(script, progress);
        summary = run.summary(replay.script);
        writeWhole(outPath / SUMMARY_FILE, summary);
    } catch (...) {
        output.discard();
        throw;
    }
    out << summary << "summary: " << (outPath / SUMMARY_FILE).string() << "\n";
    return 0;
}

}  // namespace tool
