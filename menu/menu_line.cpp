#include "menu/menu_line.h"

#include <cstdint>

#include "host/natives.h"

struct MenuLineStyle {
    Colour text;
    Colour rectangle;
    float scale;
    std::int32_t font;
};

static constexpr float MENU_TOP_OFFSET = 0.00278f;  // screen units, added to the scaled top
static constexpr float MENU_TEXT_LIFT = 0.005f;     // raises the text, pads the rectangle
static constexpr float MENU_MARGIN_FACTOR = 2.0f;   // the margin above and below the text
static constexpr float MENU_HALF = 0.5f;

// An active line swaps the plain colours; a title then takes the black rectangle, the
// large text and the title font, keeping whichever text colour was chosen.
static MenuLineStyle menuLineStyle(bool active, bool title) {
    MenuLineStyle style = {MENU_WHITE, MENU_RED, MENU_SCALE_PLAIN, MENU_FONT_ITEM};
    if (active) style = {MENU_RED, MENU_WHITE, MENU_SCALE_ACTIVE, MENU_FONT_ITEM};
    if (title) {
        style.rectangle = MENU_BLACK;
        style.scale = MENU_SCALE_TITLE;
        style.font = MENU_FONT_TITLE;
    }
    return style;
}

// The six text settings come before both the drawn text and its line count.
static void selectTextStyle(const MenuLineStyle& style) {
    selectTextFont(style.font);
    selectTextScale(style.scale);
    selectTextColour(style.text.red, style.text.green, style.text.blue, style.text.alpha);
    clearTextOption1();
    clearTextOption2();
    clearTextOption3();
}

void drawMenuLine(const char* caption, float lineWidth, float lineHeight, float lineTop,
                  float textLeft, bool active, bool title) {
    const MenuLineStyle style = menuLineStyle(active, title);

    // Zeroed first so that a host that leaves them unwritten cannot feed garbage into
    // the layout.
    std::int32_t screenWidth = 0;
    std::int32_t screenHeight = 0;
    queryScreenSize(&screenWidth, &screenHeight);

    const float perPixelX = 1.0f / static_cast<float>(screenWidth);
    const float perPixelY = 1.0f / static_cast<float>(screenHeight);
    const float rectWidth = perPixelX * lineWidth;
    const float rectLeft = perPixelX * MENU_LINE_LEFT;
    const float textX = perPixelX * (textLeft + MENU_LINE_LEFT);
    const float rectTop = perPixelY * lineTop + MENU_TOP_OFFSET;
    const float margin = perPixelY * lineHeight;
    const float textY = (rectTop + margin) - MENU_TEXT_LIFT;

    selectTextStyle(style);
    beginTextDraw();
    addTextString(caption);
    endTextDraw(textX, textY);

    selectTextStyle(style);
    beginLineCount();
    addTextString(caption);
    const std::int32_t lineCount = endLineCount(textX, textY);

    const float textLineHeight = getTextLineHeight(style.scale);
    const float rectHeight =
        ((static_cast<float>(lineCount) * textLineHeight) + (margin * MENU_MARGIN_FACTOR)) +
        MENU_TEXT_LIFT;
    drawRectangle(rectWidth * MENU_HALF + rectLeft, rectHeight * MENU_HALF + rectTop, rectWidth,
                  rectHeight, style.rectangle.red, style.rectangle.green, style.rectangle.blue,
                  style.rectangle.alpha);
}
