// `rolvanta-sim play`: the plug-in on the simulated host in a desktop window, one
// simulated frame per real frame, driven by the real keyboard.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "checker/button_words.h"
#include "harness/session.h"
#include "host/settings_file.h"
#include "sim/host.h"
#include "toolkit/keys.h"
#include "tools/commands.h"
#include "tools/play_input.h"

namespace tool {

namespace {

struct KeyMapping {
    SDL_Keycode key;
    std::int32_t virtualKey;
};

// The keys whose codes are not computed below, by their names in the key table.
constexpr KeyMapping KEY_MAPPINGS[] = {
    {SDLK_BACKSPACE, namedKeyCode("Backspace")},
    {SDLK_TAB, namedKeyCode("Tab")},
    {SDLK_CLEAR, namedKeyCode("Clear")},
    {SDLK_RETURN, namedKeyCode("Enter")},
    {SDLK_KP_ENTER, namedKeyCode("Enter")},
    {SDLK_LSHIFT, namedKeyCode("Shift")},
    {SDLK_RSHIFT, namedKeyCode("Shift")},
    {SDLK_LCTRL, namedKeyCode("Ctrl")},
    {SDLK_RCTRL, namedKeyCode("Ctrl")},
    {SDLK_LALT, namedKeyCode("Alt")},
    {SDLK_RALT, namedKeyCode("Alt")},
    {SDLK_PAUSE, namedKeyCode("Pause")},
    {SDLK_CAPSLOCK, namedKeyCode("CapsLock")},
    {SDLK_ESCAPE, namedKeyCode("Esc")},
    {SDLK_SPACE, namedKeyCode("Space")},
    {SDLK_PAGEUP, namedKeyCode("PageUp")},
    {SDLK_PAGEDOWN, namedKeyCode("PageDown")},
    {SDLK_END, namedKeyCode("End")},
    {SDLK_HOME, namedKeyCode("Home")},
    {SDLK_LEFT, namedKeyCode("Left")},
    {SDLK_UP, namedKeyCode("Up")},
    {SDLK_RIGHT, namedKeyCode("Right")},
    {SDLK_DOWN, namedKeyCode("Down")},
    {SDLK_PRINTSCREEN, namedKeyCode("PrintScreen")},
    {SDLK_INSERT, namedKeyCode("Insert")},
    {SDLK_DELETE, namedKeyCode("Delete")},
    {SDLK_LGUI, namedKeyCode("LeftWin")},
    {SDLK_RGUI, namedKeyCode("RightWin")},
    {SDLK_APPLICATION, namedKeyCode("Menu")},
    {SDLK_KP_MULTIPLY, namedKeyCode("Numpad*")},
    {SDLK_KP_PLUS, namedKeyCode("Numpad+")},
    {SDLK_KP_MINUS, namedKeyCode("Numpad-")},
    {SDLK_KP_PERIOD, namedKeyCode("Numpad.")},
    {SDLK_KP_DIVIDE, namedKeyCode("Numpad/")},
    {SDLK_NUMLOCKCLEAR, namedKeyCode("NumLock")},
    {SDLK_SCROLLLOCK, namedKeyCode("ScrollLock")},
    {SDLK_SEMICOLON, namedKeyCode(";")},
    {SDLK_EQUALS, namedKeyCode("=")},
    {SDLK_COMMA, namedKeyCode(",")},
    {SDLK_MINUS, namedKeyCode("-")},
    {SDLK_PERIOD, namedKeyCode(".")},
    {SDLK_SLASH, namedKeyCode("/")},
    {SDLK_BACKQUOTE, namedKeyCode("`")},
    {SDLK_LEFTBRACKET, namedKeyCode("[")},
    {SDLK_BACKSLASH, namedKeyCode("\\")},
    {SDLK_RIGHTBRACKET, namedKeyCode("]")},
    {SDLK_QUOTE, namedKeyCode("'")},
};

// Tells scripts to fall back to `replay`.
constexpr int EXIT_NO_DISPLAY = 3;

// SDL numbers F13 to F24 apart from F1 to F12; the key table numbers all 24 in one run.
constexpr std::int32_t KEY_CODE_F13 = KEY_CODE_F1 + 12;

// The virtual-key code Windows gives the key, or 0 for a key it has none for here.
std::int32_t virtualKeyOf(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return KEY_CODE_A + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return KEY_CODE_0 + (key - SDLK_0);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return KEY_CODE_NUMPAD0 + 1 + (key - SDLK_KP_1);
    if (key == SDLK_KP_0) return KEY_CODE_NUMPAD0;
    if (key >= SDLK_F1 && key <= SDLK_F12) return KEY_CODE_F1 + (key - SDLK_F1);
    if (key >= SDLK_F13 && key <= SDLK_F24) return KEY_CODE_F13 + (key - SDLK_F13);
    for (const KeyMapping& mapping : KEY_MAPPINGS) {
        if (mapping.key == key) return mapping.virtualKey;
    }
    return 0;
}

// Closes the connection to the display when play ends, after the window and its
// renderer.
struct VideoSubsystem {
    ~VideoSubsystem() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};

// A window that fits on the display, shrunk with its proportions kept when it is larger.
SDL_Window* openWindow(const std::string& title, int width, int height) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && (width > usable.w || height > usable.h)) {
        const double shrink =
            std::min(static_cast<double>(usable.w) / width, static_cast<double>(usable.h) / height);
        width = static_cast<int>(width * shrink);
        height = static_cast<int>(height * shrink);
    }
    return SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                            height, SDL_WINDOW_RESIZABLE);
}

// Empty when a window can be opened, else why not. SDL's stand-in drivers open
// "windows" that nobody can see, so they do not count.
std::string whyNoDisplay() {
    const bool x11 = std::getenv("DISPLAY") != nullptr,
               wayland = std::getenv("WAYLAND_DISPLAY") != nullptr;
    if (!x11 && !wayland) return "neither DISPLAY nor WAYLAND_DISPLAY is set";
    // Only the display systems named in the environment: probing the others prints
    // their complaints on the terminal.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 && wayland ? "x11,wayland" : x11 ? "x11" : "wayland");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return SDL_GetError();
    const std::string driver = SDL_GetCurrentVideoDriver();
    if (driver == "dummy" || driver == "offscreen")
        return "only SDL's " + driver + " video driver is available";
    return "";
}

}  // namespace

void HeldKeys::newFrame() { downThisFrame_.clear(); }

bool HeldKeys::wentDownThisFrame(const SDL_Keysym& key) const {
    return downThisFrame_.count(key.scancode) != 0;
}

void HeldKeys::press(const SDL_Keysym& key) {
    const std::int32_t virtualKey = virtualKeyOf(key.sym);
    if (virtualKey == 0 || physical_.count(key.scancode) != 0) return;
    physical_[key.scancode] = virtualKey;
    downThisFrame_.insert(key.scancode);
    if (count(virtualKey) == 1) host_.press(static_cast<std::uint32_t>(virtualKey));
}

void HeldKeys::release(const SDL_Keysym& key) {
    const auto found = physical_.find(key.scancode);
    if (found == physical_.end()) return;
    const std::int32_t virtualKey = found->second;
    physical_.erase(found);
    if (count(virtualKey) == 0) host_.release(static_cast<std::uint32_t>(virtualKey));
}

void HeldKeys::releaseAll() {
    for (const std::int32_t virtualKey : virtualKeys())
        host_.release(static_cast<std::uint32_t>(virtualKey));
    physical_.clear();
}

std::set<std::int32_t> HeldKeys::virtualKeys() const {
    std::set<std::int32_t> keys;
    for (const auto& [scancode, virtualKey] : physical_) keys.insert(virtualKey);
    return keys;
}

int HeldKeys::count(std::int32_t virtualKey) const {
    int n = 0;
    for (const auto& [scancode, held] : physical_) n += held == virtualKey;
    return n;
}

namespace {

// The next event: the one held back from the last frame, else a new one.
bool nextEvent(std::optional<SDL_Event>& waiting, SDL_Event& event) {
    if (!waiting) return SDL_PollEvent(&event) != 0;
    event = *waiting;
    waiting.reset();
    return true;
}

}  // namespace

bool takeEvents(HeldKeys& held, std::optional<SDL_Event>& waiting) {
    held.newFrame();
    for (SDL_Event event; nextEvent(waiting, event);) {
        if (event.type == SDL_QUIT) return false;
        if (event.type == SDL_KEYUP && held.wentDownThisFrame(event.key.keysym)) {
            waiting = event;
            return true;
        }
        if (event.type == SDL_KEYDOWN && event.key.repeat == 0) held.press(event.key.keysym);
        if (event.type == SDL_KEYUP) held.release(event.key.keysym);
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            held.releaseAll();
    }
    return true;
}

void printControls(const KeyBindings& bindings, const std::string& iniPath, std::ostream& out) {
    out << "rolvanta-sim play: the window is open. With it in focus, the keys of " << iniPath
        << ":\n";
    for (int slot = 0; slot < KEY_BINDING_COUNT; ++slot) {
        const std::int32_t code = bindings.keys[slot];
        char line[160];
        std::snprintf(line, sizeof line, "  %-10s %-16s %s\n", KEY_BINDING_NAMES[slot],
                      isNeverDown(code) ? "no key" : describeKey(code).c_str(),
                      BUTTON_PURPOSES[slot]);
        out << line;
    }
    out << "To quit, close the window or press Ctrl-C here. 'rolvanta-sim check' explains a\n"
           "button with no key.\n";
}

namespace {

// How fast the frames came, as the window closes: below 1000 / FRAME_MS (62.5) a second,
// the simulated time ran slower than real time.
void printFrameRate(Uint64 frames, Uint64 ms, std::ostream& out) {
    const double seconds = static_cast<double>(ms) / 1000.0;
    char line[96];
    std::snprintf(line, sizeof line, "%llu frames in %.1f s: %.1f frames per second\n",
                  static_cast<unsigned long long>(frames), seconds,
                  seconds > 0 ? frames / seconds : 0.0);
    out << line;
}

struct PlayArguments {
    std::string ini = SETTINGS_FILE_NAME;  // absolute once read
    harness::ScreenSize screen;
};

PlayArguments readPlayArguments(const std::vector<std::string>& arguments) {
    PlayArguments play;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--ini") {
            play.ini = nameAfter(arguments, i, "a file");
        } else if (arguments[i] == "--size") {
            play.screen = parseSize(optionValue(arguments, i));
        } else {
            throw unexpectedArgument(arguments[i]);
        }
    }
    play.ini = std::filesystem::absolute(play.ini).string();
    return play;
}

// The window, sized for the game screen and the panel, and what draws into it.
class PlayWindow {
public:
    explicit PlayWindow(const PlayArguments& play)
        : window_(openWindow(
              "rolvanta-sim play: " + std::filesystem::path(play.ini).filename().string(),
              play.screen.width + harness::PANEL_WIDTH, play.screen.height)) {
        if (!window_)
            throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
        target_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
        if (!target_)
            throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
        renderer_ = std::make_unique<Renderer>(target_.get());
    }

    void show(const sim::Frame& frame, harness::ScreenSize screen,
              const harness::PanelInfo& panel) {
        int width, height;
        SDL_GetRendererOutputSize(target_.get(), &width, &height);
        renderer_->draw(frame, screen.width, screen.height, panel, width, height);
        SDL_RenderPresent(target_.get());
    }

private:
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<SDL_Renderer, RendererDeleter> target_;
    std::unique_ptr<Renderer> renderer_;
};

// Waits for the real time of the next frame; after a slow frame, goes on from now
// rather than rush.
void keepPace(Uint64& next, Uint64 frameMs) {
    const Uint64 now = SDL_GetTicks64();
    if (next + frameMs > now) {
        SDL_Delay(static_cast<Uint32>(next + frameMs - now));
    } else {
        next = now - frameMs;
    }
}

// One simulated frame per real frame until the window closes.
void playFrames(sim::Host& host, PlayWindow& window, const PlayArguments& play, std::ostream& out) {
    const Uint64 frameMs = sim::FRAME_MS;
    HeldKeys held(host);
    harness::SettingsWatch settings(play.ini);
    std::optional<SDL_Event> waiting;
    const Uint64 start = SDL_GetTicks64();
    Uint64 frames = 0;
    for (Uint64 next = start; takeEvents(held, waiting); next += frameMs, ++frames) {
        host.step();
        settings.update();
        window.show(host.lastFrame(), play.screen,
                    harness::currentPanel(host, settings, held.virtualKeys()));
        keepPace(next, frameMs);
    }
    printFrameRate(frames, SDL_GetTicks64() - start, out);
}

}  // namespace

int playCommand(const harness::HarnessedPlugin& plugin, const std::vector<std::string>& arguments,
                std::ostream& out, std::ostream& err) {
    const PlayArguments play = readPlayArguments(arguments);
    // The display first: scripts tell "no display" from a bad file by the exit status.
    const VideoSubsystem video;
    const std::string noDisplay = whyNoDisplay();
    if (!noDisplay.empty()) {
        err << "rolvanta-sim play: no display to open a window on (" << noDisplay
            << "); 'rolvanta-sim replay SCRIPT' makes pictures without one\n";
        return EXIT_NO_DISPLAY;
    }
    harness::requireSettingsFile(play.ini);
    PlayWindow window(play);
    printControls(harness::readSettingsLikeThePlugin(play.ini).bindings, play.ini, out);
    // Play keeps no trace, so the calls go unrecorded.
    playFrames(harness::startPluginIn(play.ini, play.screen, false, sim::FRAME_MS, plugin), window,
               play, out);
    return 0;
}

}  // namespace tool
