#include "tools/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "checker/keys.h"
#include "sim/menu_screen.h"

namespace tool {

namespace {

constexpr char FONT_DIRECTORY[] = "/usr/share/fonts/truetype/dejavu/";
// The game's fonts are not ours to ship: font 0 is drawn in DejaVu Sans and font 1, the
// titles' font, in DejaVu Sans Bold. The panel uses the monospaced faces.
constexpr const char* FACE_FILES[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf",
                                      "DejaVuSansMono-Bold.ttf"};
constexpr int REFERENCE_POINTS = 100;
constexpr std::size_t TEXT_CACHE_LIMIT = 2048;

constexpr SDL_Color BACKDROP = {84, 104, 122, 255};
constexpr SDL_Color LETTERBOX = {16, 16, 18, 255};
constexpr SDL_Color PANEL_BACK = {34, 36, 40, 255};
constexpr SDL_Color PANEL_RULE = {70, 74, 80, 255};
constexpr SDL_Color PANEL_TEXT = {222, 222, 222, 255};
constexpr SDL_Color PANEL_DIM = {140, 144, 150, 255};
constexpr SDL_Color PANEL_HEADING = {255, 204, 128, 255};
constexpr SDL_Color PANEL_HELD = {128, 232, 128, 255};

constexpr int PANEL_MARGIN = 12;
constexpr int PANEL_TEXT_HEIGHT = 14;
constexpr int PANEL_LINE_HEIGHT = 18;
constexpr int PANEL_KEY_COLUMN = 96;
constexpr std::size_t PANEL_LIST_ROWS = 6;
constexpr int PANEL_TIME_COLUMN = 200;
// The panel's rows at the most, as PanelWriter writes them.
constexpr int PANEL_ROWS = 3                                            // title, file, its problem
                           + 1 + KEY_BINDING_COUNT + 1                  // heading, buttons, gap
                           + 1 + 1 + 1                                  // heading, keys held, gap
                           + 1 + static_cast<int>(PANEL_LIST_ROWS) + 1  // vehicles, gap
                           + 1 + static_cast<int>(PANEL_LIST_ROWS);     // sounds
constexpr int PANEL_NATURAL_HEIGHT = 2 * PANEL_MARGIN + PANEL_ROWS * PANEL_LINE_HEIGHT;
// Below this the panel's text is too small to read: it is cut at the bottom instead.
constexpr float PANEL_SMALLEST_SCALE = 0.55f;

int toPixel(float units, float pixelsPerUnit) {
    return static_cast<int>(std::lround(units * pixelsPerUnit));
}

std::uint32_t packed(SDL_Color colour) {
    return (std::uint32_t{colour.r} << 16) | (std::uint32_t{colour.g} << 8) | colour.b;
}

void fill(SDL_Renderer* target, SDL_Color colour, const SDL_Rect& rect) {
    SDL_SetRenderDrawColor(target, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderFillRect(target, &rect);
}

SDL_Color colourOf(const sim::Colour& colour) {
    auto channel = [](int value) { return static_cast<Uint8>(std::clamp(value, 0, 255)); };
    return {channel(colour.red), channel(colour.green), channel(colour.blue),
            channel(colour.alpha)};
}

std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatted(const char* format, ...) {
    char buffer[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    return buffer;
}

}  // namespace

Renderer::Renderer(SDL_Renderer* target) : target_(target) {
    if (TTF_Init() != 0)
        throw std::runtime_error(std::string("cannot start the font renderer: ") + TTF_GetError());
    for (int face = 0; face < FACE_COUNT; ++face) {
        facePaths_[face] = std::string(FONT_DIRECTORY) + FACE_FILES[face];
        if (!std::filesystem::exists(facePaths_[face])) {
            throw std::runtime_error("font " + facePaths_[face] +
                                     " is missing (Debian package fonts-dejavu-core)");
        }
        TTF_Font* reference = font(static_cast<Face>(face), REFERENCE_POINTS);
        heightPerPoint_[face] = static_cast<float>(TTF_FontHeight(reference)) / REFERENCE_POINTS;
    }
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
}

Renderer::~Renderer() {
    for (auto& [key, text] : texts_) SDL_DestroyTexture(text.texture);
    for (auto& [key, loaded] : fonts_) TTF_CloseFont(loaded);
    TTF_Quit();
}

TTF_Font* Renderer::font(Face face, int pointSize) {
    const auto key = std::make_pair(static_cast<int>(face), pointSize);
    auto found = fonts_.find(key);
    if (found != fonts_.end()) return found->second;
    TTF_Font* loaded = TTF_OpenFont(facePaths_[face].c_str(), pointSize);
    if (loaded == nullptr)
        throw std::runtime_error("cannot load font " + facePaths_[face] + ": " + TTF_GetError());
    fonts_[key] = loaded;
    return loaded;
}

int Renderer::drawText(const std::string& text, Face face, int pixelHeight, SDL_Color colour,
                       float x, float y) {
    if (text.empty() || pixelHeight <= 0) return 0;
    const int points =
        std::max(1, static_cast<int>(std::lround(pixelHeight / heightPerPoint_[face])));
    const TextKey key{face, points, packed(colour), text};
    auto found = texts_.find(key);
    if (found == texts_.end()) {
        if (texts_.size() >= TEXT_CACHE_LIMIT) {
            for (auto& [unused, cached] : texts_) SDL_DestroyTexture(cached.texture);
            texts_.clear();
        }
        // The plug-in's strings are narrow 8-bit text: drawn as Latin-1, so any byte shows.
        SDL_Surface* surface = TTF_RenderText_Blended(font(face, points), text.c_str(),
                                                      {colour.r, colour.g, colour.b, 255});
        if (surface == nullptr) return 0;
        SDL_Texture* texture = SDL_CreateTextureFromSurface(target_, surface);
        const CachedText cached{texture, surface->w, surface->h};
        SDL_FreeSurface(surface);
        if (texture == nullptr) return 0;
        found = texts_.emplace(key, cached).first;
    }
    const CachedText& cached = found->second;
    SDL_SetTextureAlphaMod(cached.texture, colour.a);
    const SDL_Rect where = {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
                            cached.width, cached.height};
    SDL_RenderCopy(target_, cached.texture, nullptr, &where);
    return cached.width;
}

void Renderer::draw(const sim::Frame& frame, int screenWidth, int screenHeight,
                    const PanelInfo& panel, int width, int height) {
    // The panel takes at most half of a narrow window, and shrinks with a low one.
    const int panelWidth = std::min(PANEL_WIDTH, width / 2);
    const float panelScale = std::clamp(std::min(static_cast<float>(height) / PANEL_NATURAL_HEIGHT,
                                                 static_cast<float>(panelWidth) / PANEL_WIDTH),
                                        PANEL_SMALLEST_SCALE, 1.0f);
    const int areaWidth = std::max(1, width - panelWidth);
    const float scale = std::min(static_cast<float>(areaWidth) / static_cast<float>(screenWidth),
                                 static_cast<float>(height) / static_cast<float>(screenHeight));
    fill(target_, LETTERBOX, {0, 0, areaWidth, height});
    drawScreen(frame, screenWidth, screenHeight, scale);
    drawPanel(panel, areaWidth, panelWidth, height, panelScale);
}

// The game draws text over rectangles: every rectangle of the frame in the order asked
// for, then every text.
void Renderer::drawScreen(const sim::Frame& frame, int screenWidth, int screenHeight, float scale) {
    const float across = static_cast<float>(screenWidth) * scale;
    const float down = static_cast<float>(screenHeight) * scale;
    const SDL_Rect screen = {0, 0, static_cast<int>(std::lround(across)),
                             static_cast<int>(std::lround(down))};
    SDL_RenderSetClipRect(target_, &screen);
    fill(target_, BACKDROP, screen);
    for (const sim::DrawItem& item : frame.items) {
        if (item.isText) continue;
        const sim::DrawnRect& r = item.rect;
        const int left = toPixel(r.centreX - r.width * 0.5f, across);
        const int top = toPixel(r.centreY - r.height * 0.5f, down);
        const int right = toPixel(r.centreX + r.width * 0.5f, across);
        const int bottom = toPixel(r.centreY + r.height * 0.5f, down);
        fill(target_, colourOf(r.colour), {left, top, right - left, bottom - top});
    }
    for (const sim::DrawItem& item : frame.items) {
        if (!item.isText) continue;
        const sim::DrawnText& t = item.text;
        const int pixelHeight = toPixel(sim::World::lineHeightForScale(t.scale), down);
        drawText(t.text, sim::isTitleText(t) ? MENU_TITLE : MENU_REGULAR, pixelHeight,
                 colourOf(t.colour), t.x * across, t.y * down);
    }
    SDL_RenderSetClipRect(target_, nullptr);
}

// Writes the panel from the top, line by line: the texts of a line, then next().
class Renderer::PanelWriter {
public:
    PanelWriter(Renderer& renderer, int left, float scale)
        : renderer_(renderer),
          x_(static_cast<float>(left) + PANEL_MARGIN * scale),
          y_(PANEL_MARGIN * scale),
          scale_(scale),
          textHeight_(static_cast<int>(std::lround(PANEL_TEXT_HEIGHT * scale))) {}

    // The title and the time, then the settings file and why it cannot be read.
    void settingsFile(const PanelInfo& panel) {
        text("rolvanta-sim", PANEL_BOLD, PANEL_HEADING);
        text(formatted("%.2f s", panel.seconds), PANEL_REGULAR, PANEL_DIM, PANEL_TIME_COLUMN);
        next();
        text(panel.settingsFile, PANEL_REGULAR, PANEL_DIM);
        next();
        if (!panel.settingsProblem.empty()) text(panel.settingsProblem, PANEL_REGULAR, PANEL_HELD);
        next();
    }

    void buttons(const PanelInfo& panel) {
        heading("Buttons");
        for (int slot = 0; slot < KEY_BINDING_COUNT; ++slot) {
            const HeldBinding& binding = panel.bindings[slot];
            const bool bound = binding.line != 0 || binding.kept;
            const bool held = bound && std::find(panel.heldKeys.begin(), panel.heldKeys.end(),
                                                 binding.code) != panel.heldKeys.end();
            std::string key = bound ? describeKey(binding.code) : "unbound";
            if (binding.kept) key += ", kept: no line sets it now";
            if (held) key += "  held";
            text(KEY_BINDING_NAMES[slot], PANEL_REGULAR, PANEL_TEXT);
            text(key, PANEL_REGULAR,
                 held    ? PANEL_HELD
                 : bound ? PANEL_TEXT
                         : PANEL_DIM,
                 PANEL_KEY_COLUMN);
            next();
        }
        next();
    }

    void heldKeys(const std::vector<std::int32_t>& codes) {
        heading("Keys held");
        std::string held;
        for (std::int32_t code : codes) {
            const char* name = keyName(code);
            held += (held.empty() ? "" : " ") +
                    (name != nullptr ? std::string(name) : std::to_string(code));
        }
        text(held.empty() ? "none" : held, PANEL_REGULAR, held.empty() ? PANEL_DIM : PANEL_HELD);
        next(2);
    }

    // A heading with the count of `items`, then a row for each of the last PANEL_LIST_ROWS.
    template <typename Item, typename Describe>
    void list(const char* headingFormat, const std::vector<Item>& items, Describe describe) {
        heading(formatted(headingFormat, items.size()));
        const std::size_t first =
            items.size() > PANEL_LIST_ROWS ? items.size() - PANEL_LIST_ROWS : 0;
        for (std::size_t i = first; i < items.size(); ++i) {
            text(describe(items[i]), PANEL_REGULAR, PANEL_TEXT);
            next();
        }
    }

    void next(int lines = 1) { y_ += PANEL_LINE_HEIGHT * scale_ * static_cast<float>(lines); }

private:
    void text(const std::string& text, Face face, SDL_Color colour, float indent = 0) {
        renderer_.drawText(text, face, textHeight_, colour, x_ + indent * scale_, y_);
    }

    void heading(const std::string& title) {
        text(title, PANEL_BOLD, PANEL_HEADING);
        next();
    }

    Renderer& renderer_;
    float x_, y_, scale_;
    int textHeight_;
};

void Renderer::drawPanel(const PanelInfo& panel, int left, int width, int height, float scale) {
    const SDL_Rect area = {left, 0, width, height};
    SDL_RenderSetClipRect(target_, &area);
    fill(target_, PANEL_BACK, area);
    fill(target_, PANEL_RULE, {left, 0, 1, height});
    PanelWriter writer(*this, left, scale);
    writer.settingsFile(panel);
    writer.buttons(panel);
    writer.heldKeys(panel.heldKeys);
    writer.list("Vehicles created (%zu)", *panel.vehicles, [](const sim::Vehicle& v) {
        return formatted("%-10s (%.1f, %.1f, %.1f) %.0f\xB0 %s", v.model.c_str(), v.x, v.y, v.z,
                         v.heading, v.driverSeated ? "seated" : "empty");
    });
    writer.next();
    writer.list("Sounds played (%zu)", *panel.sounds, [&panel](const sim::Sound& s) {
        const double at = static_cast<double>(s.tick - panel.loadTick) / 1000.0;
        return formatted("%7.2f s  %s  %s", at, s.name.c_str(), s.soundSet.c_str());
    });
    SDL_RenderSetClipRect(target_, nullptr);
}

}  // namespace tool
