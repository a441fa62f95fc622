// Draws what the plug-in asked the game to draw in one frame, as the game would show it,
// beside a panel of what the simulated world did. `play` draws into its window and
// `replay` into an offscreen picture, with the same code.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "harness/panel.h"
#include "settings/settings.h"
#include "sim/world.h"

namespace tool {

// For an SDL_Renderer held in a std::unique_ptr.
struct RendererDeleter {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};

class Renderer {
public:
    // Loads the stand-in fonts; throws std::runtime_error when one is missing.
    explicit Renderer(SDL_Renderer* target);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // One picture of `width` x `height` pixels: the game screen of `screenWidth` x
    // `screenHeight` scaled to fit left of the panel, and the panel.
    void draw(const sim::Frame& frame, int screenWidth, int screenHeight,
              const harness::PanelInfo& panel, int width, int height);

private:
    enum Face { MENU_REGULAR, MENU_TITLE, PANEL_REGULAR, PANEL_BOLD, FACE_COUNT };

    void drawScreen(const sim::Frame& frame, int screenWidth, int screenHeight, float scale);
    // The panel at `scale` of its natural size, in `width` pixels from `left`.
    void drawPanel(const harness::PanelInfo& panel, int left, int width, int height, float scale);
    // Draws `text` with its top left corner at (x, y); returns its width.
    int drawText(const std::string& text, Face face, int pixelHeight, SDL_Color colour, float x,
                 float y);
    TTF_Font* font(Face face, int pointSize);

    SDL_Renderer* target_;
    std::string facePaths_[FACE_COUNT];
    float heightPerPoint_[FACE_COUNT];
    std::map<std::pair<int, int>, TTF_Font*> fonts_;
    struct CachedText {
        SDL_Texture* texture;
        int width, height;
    };
    using TextKey = std::tuple<int, int, std::uint32_t, std::string>;
    std::map<TextKey, CachedText> texts_;
};

}  // namespace tool
