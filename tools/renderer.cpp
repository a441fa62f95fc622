/*
 * Paints one simulated frame, and the panel beside it, into an SDL renderer that the caller owns
 * and presents. draw gives the left of the output to the game screen and the right to the panel,
 * works out a scale for each, and passes them on to drawScreen and drawPanel, which set their own
 * clip rectangles. Both write through drawText, which keeps opened fonts and finished text
 * textures from frame to frame and relies on the face heights that the constructor measures. The
 * textures belong to the SDL renderer, so this object has to go before it does.
 */
#include "tools/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "harness/menu_screen.h"
#include "toolkit/keys.h"

namespace tool {

namespace {

// The file names are appended as they are, so the closing slash has to stay.
constexpr char FONT_DIRECTORY[] = "/usr/share/fonts/truetype/dejavu/";
// The game's fonts are not ours to ship: font 0 is drawn in DejaVu Sans and font 1, the
// titles' font, in DejaVu Sans Bold. The panel uses the monospaced faces.
constexpr const char* FACE_FILES[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf",
                                      "DejaVuSansMono-Bold.ttf"};
// The font height comes in whole pixels; measured at this size, one pixel of rounding shifts the
// height per point by only 0.01.
constexpr int REFERENCE_POINTS = 100;
constexpr std::size_t TEXT_CACHE_LIMIT = 2048;

int toPixel(float units, float pixelsPerUnit) {
    return static_cast<int>(std::lround(units * pixelsPerUnit));
}

// Alpha is left out because drawText applies it at each draw, so a text that fades keeps one
// cached texture. Red 255, green 128, blue 0 gives 0xFF8000.
std::uint32_t packed(SDL_Color colour) {
    return (std::uint32_t{colour.r} << 16) | (std::uint32_t{colour.g} << 8) | colour.b;
}

void fill(SDL_Renderer* target, SDL_Color colour, const SDL_Rect& rect) {
    SDL_SetRenderDrawColor(target, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderFillRect(target, &rect);
}

// Clamps before narrowing: a channel of 300 becomes 255, where a bare cast would wrap it to 44.
SDL_Color colourOf(const Colour& colour) {
    auto channel = [](int value) { return static_cast<Uint8>(std::clamp(value, 0, 255)); };
    return {channel(colour.red), channel(colour.green), channel(colour.blue),
            channel(colour.alpha)};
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
        // A face 120 pixels high at 100 points gives 1.2 here; drawText divides by it, so a
        // 24-pixel line asks for 20 points.
        TTF_Font* reference = font(static_cast<Face>(face), REFERENCE_POINTS);
        heightPerPoint_[face] = static_cast<float>(TTF_FontHeight(reference)) / REFERENCE_POINTS;
    }
    // Without blending, fill would ignore the alpha of its colour and translucent rectangles would
    // come out solid.
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
}

// Fonts have to be closed before TTF_Quit shuts the library down.
Renderer::~Renderer() {
    for (auto& [key, text] : texts_) SDL_DestroyTexture(text.texture);
    for (auto& [key, loaded] : fonts_) TTF_CloseFont(loaded);
    TTF_Quit();
}

// The map keeps ownership of the font and holds it open until the destructor, so callers must not
// close it.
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

// Returns the width drawn in pixels, or 0 when nothing was drawn; x and y are the top left corner.
int Renderer::drawText(const std::string& text, Face face, int pixelHeight, SDL_Color colour,
                       float x, float y) {
    if (text.empty() || pixelHeight <= 0) return 0;
    const int points =
        std::max(1, static_cast<int>(std::lround(pixelHeight / heightPerPoint_[face])));
    const TextKey key{face, points, packed(colour), text};
    auto found = texts_.find(key);
    if (found == texts_.end()) {
        // A full cache is emptied whole, before the new text goes in; texts still on show are
        // rendered again when next drawn.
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
        // A failed text is not cached, so the next draw tries it again.
        if (texture == nullptr) return 0;
        found = texts_.emplace(key, cached).first;
    }
    const CachedText& cached = found->second;
    // Set at every draw, since one texture serves the same text at different alphas.
    SDL_SetTextureAlphaMod(cached.texture, colour.a);
    const SDL_Rect where = {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
                            cached.width, cached.height};
    SDL_RenderCopy(target_, cached.texture, nullptr, &where);
    return cached.width;
}

void Renderer::draw(const sim::Frame& frame, int screenWidth, int screenHeight,
                    const harness::PanelInfo& panel, int width, int height) {
    // The panel takes at most half of a narrow window, and shrinks with a low one.
    const int panelWidth = std::min(harness::PANEL_WIDTH, width / 2);
    const float panelScale =
        std::clamp(std::min(static_cast<float>(height) / harness::PANEL_NATURAL_HEIGHT,
                            static_cast<float>(panelWidth) / harness::PANEL_WIDTH),
                   harness::PANEL_SMALLEST_SCALE, 1.0f);
    const int areaWidth = std::max(1, width - panelWidth);
    // The smaller ratio keeps the proportions and fits both ways. A 1280 by 720 screen in a 1600
    // by 720 area gets min(1.25, 1) = 1, and the letterbox colour stays visible in the 320 columns
    // to its right.
    const float scale = std::min(static_cast<float>(areaWidth) / static_cast<float>(screenWidth),
                                 static_cast<float>(height) / static_cast<float>(screenHeight));
    fill(target_, colourOf(harness::LETTERBOX), {0, 0, areaWidth, height});
    drawScreen(frame, screenWidth, screenHeight, scale);
    drawPanel(panel, areaWidth, panelWidth, height, panelScale);
}

// The game draws text over rectangles: every rectangle of the frame in the order asked
// for, then every text.
void Renderer::drawScreen(const sim::Frame& frame, int screenWidth, int screenHeight, float scale) {
    // Positions and sizes in the frame are fractions of the screen; these two turn them into
    // pixels.
    const float across = static_cast<float>(screenWidth) * scale;
    const float down = static_cast<float>(screenHeight) * scale;
    const SDL_Rect screen = {0, 0, static_cast<int>(std::lround(across)),
                             static_cast<int>(std::lround(down))};
    SDL_RenderSetClipRect(target_, &screen);
    fill(target_, colourOf(harness::BACKDROP), screen);
    for (const sim::DrawItem& item : frame.items) {
        if (item.isText) continue;
        const sim::DrawnRect& r = item.rect;
        // Each edge is rounded by itself, not the width, so rectangles that share an edge meet
        // without a gap. At 1000 pixels across, 0.1004 to 0.2008 covers 100 to 201; a rounded
        // width of 100 would stop one pixel short.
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
        drawText(t.text, harness::isTitleText(t) ? MENU_TITLE : MENU_REGULAR, pixelHeight,
                 colourOf(t.colour), t.x * across, t.y * down);
    }
    SDL_RenderSetClipRect(target_, nullptr);
}

void Renderer::drawPanel(const harness::PanelInfo& panel, int left, int width, int height,
                         float scale) {
    const SDL_Rect area = {left, 0, width, height};
    // A line too long for the panel is cut off at its edge.
    SDL_RenderSetClipRect(target_, &area);
    fill(target_, colourOf(harness::PANEL_BACK), area);
    fill(target_, colourOf(harness::PANEL_RULE), {left, 0, 1, height});
    const float x = static_cast<float>(left) + harness::PANEL_MARGIN * scale;
    const int textHeight = static_cast<int>(std::lround(harness::PANEL_TEXT_HEIGHT * scale));
    for (const harness::PanelText& text : harness::panelTexts(panel)) {
        drawText(
            text.text, text.bold ? PANEL_BOLD : PANEL_REGULAR, textHeight,
            colourOf(harness::inkColour(text.ink)), x + static_cast<float>(text.indent) * scale,
            (harness::PANEL_MARGIN + static_cast<float>(text.row * harness::PANEL_LINE_HEIGHT)) *
                scale);
    }
    SDL_RenderSetClipRect(target_, nullptr);
}

}  // namespace tool
