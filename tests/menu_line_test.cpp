#include <gtest/gtest.h>

#include <limits>

#include "host/natives.h"
#include "menu/menu_line.h"
#include "tests/fixture.h"

namespace {

using namespace test;

// The arguments of one drawMenuLine call, in pixels.
struct LineArguments {
    const char* caption;
    float width, height, top, textLeft;
    bool active, title;
};

// The three kinds of line every menu draws; an entry's top is (index + 1) x 20 pixels.
LineArguments titleLine(const char* caption) {
    return {caption, 250.0f, 7.0f, -5.0f, -10.0f, false, true};
}
LineArguments entryLine(const char* caption, int index) {
    return {caption, 250.0f, 3.0f, 20.0f * (index + 1), 9.0f, false, false};
}
LineArguments activeLine(const char* caption, int index) {
    return {caption, 250.8f, 1.0f, 20.0f * (index + 1), 7.0f, true, false};
}

class MenuLine : public PluginTest {
protected:
    void draw(const LineArguments& line) {
        host.clearCalls();
        host.runOnScriptFiber([=] {
            drawMenuLine(line.caption, line.width, line.height, line.top, line.textLeft,
                         line.active, line.title);
        });
    }
    const sim::DrawnText& text() const { return host.lastFrame().items.at(0).text; }
    const sim::DrawnRect& rect() const { return host.lastFrame().items.at(1).rect; }
};

// Every native of one line with its arguments, in order: the text, its line count with
// the same six settings and at the same place, then the rectangle sized by that count.
TEST_F(MenuLine, DrawsTextThenCountsItsLinesThenDrawsTheRectangle) {
    draw(activeLine("ADDER", 1));
    const std::uint64_t textX = nativeSlot(text().x), textY = nativeSlot(text().y);
    const std::vector<SlotCall> settings = {
        {"selectTextFont", {0}, {}},
        {"selectTextScale", {0, nativeSlot(0.4f)}, {}},
        {"selectTextColour",
         {nativeSlot(MENU_RED.red), nativeSlot(MENU_RED.green), nativeSlot(MENU_RED.blue),
          nativeSlot(MENU_RED.alpha)},
         {}},
        {"clearTextOption1", {0}, {}},
        {"clearTextOption2", {0, 0, 0, 0, 0}, {}},
        {"clearTextOption3", {0, 0, 0, 0, 0}, {}},
    };
    const SlotCall caption = {"addTextString", {UNKNOWN_ADDRESS}, {"ADDER"}};
    std::vector<SlotCall> expected = {{"queryScreenSize", {UNKNOWN_ADDRESS, UNKNOWN_ADDRESS}, {}}};
    expected.insert(expected.end(), settings.begin(), settings.end());
    expected.insert(expected.end(), {{"beginTextDraw", {UNKNOWN_ADDRESS}, {"STRING"}},
                                     caption,
                                     {"endTextDraw", {textX, textY}, {}}});
    expected.insert(expected.end(), settings.begin(), settings.end());
    expected.insert(expected.end(),
                    {{"beginLineCount", {UNKNOWN_ADDRESS}, {"STRING"}},
                     caption,
                     {"endLineCount", {textX, textY}, {}},
                     {"getTextLineHeight", {nativeSlot(0.4f), 0}, {}},
                     {"drawRectangle",
                      {nativeSlot(rect().centreX), nativeSlot(rect().centreY),
                       nativeSlot(rect().width), nativeSlot(rect().height), 255, 255, 255, 255},
                      {}},
                     {"scriptWait", {0}, {}}});
    EXPECT_EQ(receivedCalls(host.calls(), expected), expected);
}

// Where the game gets a line, in screen units: the text's start, and the rectangle's
// edges and size.
struct Placement {
    float textX, textY, left, top, width, height;
};

struct GeometryCase {
    const char* name;
    LineArguments line;
    int screenWidth, screenHeight;
    int lineCount;  // as the game lays the caption out
    Placement expected;
};

void PrintTo(const GeometryCase& c, std::ostream* os) { *os << c.name; }

class LineGeometry : public MenuLine, public ::testing::WithParamInterface<GeometryCase> {};

// Worked out by hand. Pixels become screen units by the side they lie along; the top
// gains 0.00278, the text sits the margin (lineHeight) less 0.005 below the top, and the
// rectangle is the text's lines (the simulated game makes a line 0.05 per unit of
// scale) plus twice the margin plus 0.005 high.
const GeometryCase GEOMETRY_CASES[] = {
    // 19/1920, 20/1080 + 0.00278 + 3/1080 - 0.005; 10/1920, 20/1080 + 0.00278,
    // 250/1920, 0.0175 + 6/1080 + 0.005.
    {"EntryAt1920x1080",
     entryLine("ADDER", 0),
     1920,
     1080,
     1,
     {0.009895833f, 0.019076296f, 0.005208333f, 0.021298519f, 0.130208333f, 0.028055556f}},
    // The title's text starts at the screen's left edge, ten pixels left of its rectangle:
    // 0, -5/720 + 0.00278 + 7/720 - 0.005; 10/1280, -5/720 + 0.00278, 250/1280,
    // 0.025 + 14/720 + 0.005.
    {"TitleAt1280x720",
     titleLine("     Boats"),
     1280,
     720,
     1,
     {0.0f, 0.000557778f, 0.0078125f, -0.004164444f, 0.1953125f, 0.049444444f}},
    // 17/800, 40/600 + 0.00278 + 1/600 - 0.005; 10/800, 40/600 + 0.00278, 250.8/800,
    // 0.02 + 2/600 + 0.005.
    {"ActiveEntryAt800x600",
     activeLine("ADDER", 1),
     800,
     600,
     1,
     {0.02125f, 0.066113333f, 0.0125f, 0.069446667f, 0.3135f, 0.028333333f}},
    // One more text line makes the rectangle taller by one line: 2 x 0.0175 + 6/1080 + 0.005.
    {"CaptionOnTwoLines",
     entryLine("A LONG CAPTION", 0),
     1920,
     1080,
     2,
     {0.009895833f, 0.019076296f, 0.005208333f, 0.021298519f, 0.130208333f, 0.045555556f}},
    // No text line leaves the margins: 6/1080 + 0.005.
    {"CaptionOnNoLine",
     entryLine("", 0),
     1920,
     1080,
     0,
     {0.009895833f, 0.019076296f, 0.005208333f, 0.021298519f, 0.130208333f, 0.010555556f}},
};

// Float rounding on the way leaves a few units in the last place of a value near 0.3.
constexpr double PLACEMENT_TOLERANCE = 3e-8;

TEST_P(LineGeometry, EveryValueAsWorkedOut) {
    const GeometryCase& c = GetParam();
    host.world().screenWidth = c.screenWidth;
    host.world().screenHeight = c.screenHeight;
    host.world().setLineCount(c.line.caption, c.lineCount);
    draw(c.line);
    ASSERT_EQ(host.lastFrame().items.size(), 2u);
    EXPECT_NEAR(text().x, c.expected.textX, PLACEMENT_TOLERANCE);
    EXPECT_NEAR(text().y, c.expected.textY, PLACEMENT_TOLERANCE);
    EXPECT_NEAR(rect().centreX - rect().width / 2, c.expected.left, PLACEMENT_TOLERANCE);
    EXPECT_NEAR(rect().centreY - rect().height / 2, c.expected.top, PLACEMENT_TOLERANCE);
    EXPECT_NEAR(rect().width, c.expected.width, PLACEMENT_TOLERANCE);
    EXPECT_NEAR(rect().height, c.expected.height, PLACEMENT_TOLERANCE);
}

INSTANTIATE_TEST_SUITE_P(Lines, LineGeometry, ::testing::ValuesIn(GEOMETRY_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The screen size is used as the game reports it: zero gives infinite positions rather
// than a guess.
TEST_F(MenuLine, AZeroScreenSizeGivesInfinitePositions) {
    host.world().screenWidth = 0;
    host.world().screenHeight = 0;
    draw(entryLine("ADDER", 0));
    EXPECT_EQ(text().x, std::numeric_limits<float>::infinity());
    EXPECT_EQ(rect().width, std::numeric_limits<float>::infinity());
}

// The arguments of a line the main menu drew on a 1920 x 1080 screen, read back in
// pixels from where the game got it.
LineArguments pixelArgumentsOf(const sim::DrawnText& text, const sim::DrawnRect& rect) {
    const float rectTop = rect.centreY - rect.height / 2;
    return {nullptr,
            rect.width * 1920.0f,
            (text.y + 0.005f - rectTop) * 1080.0f,
            (rectTop - 0.00278f) * 1080.0f,
            text.x * 1920.0f - MENU_LINE_LEFT,
            false,
            false};
}

// The main menu on "Cars, Vans, Trucks A": the title, the plain entries in order, then
// the highlighted one last, each drawn as its kind of line.
TEST_F(MenuLine, TheMenusDrawEveryKindOfLineInItsPlace) {
    start();
    openMainMenu();
    tap(DOWN_KEY);
    constexpr int HIGHLIGHTED = 1;
    struct Expected {
        LineArguments line;
        float scale;
    };
    std::vector<Expected> lines = {{titleLine("     MIRKOVA"), 0.5f}};
    for (int i = 0; i < static_cast<int>(MAIN_MENU_ENTRIES.size()); ++i) {
        if (i != HIGHLIGHTED) lines.push_back({entryLine(MAIN_MENU_ENTRIES[i].c_str(), i), 0.35f});
    }
    lines.push_back({activeLine(MAIN_MENU_ENTRIES[HIGHLIGHTED].c_str(), HIGHLIGHTED), 0.4f});

    constexpr float PIXEL_TOLERANCE = 1e-3f;
    const std::vector<sim::DrawItem>& items = host.lastFrame().items;
    ASSERT_EQ(items.size(), 2 * lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i].line.caption);
        const sim::DrawnText& text = items[2 * i].text;
        EXPECT_EQ(text.text, lines[i].line.caption);
        EXPECT_EQ(text.scale, lines[i].scale);
        const LineArguments drawn = pixelArgumentsOf(text, items[2 * i + 1].rect);
        EXPECT_NEAR(drawn.width, lines[i].line.width, PIXEL_TOLERANCE);
        EXPECT_NEAR(drawn.height, lines[i].line.height, PIXEL_TOLERANCE);
        EXPECT_NEAR(drawn.top, lines[i].line.top, PIXEL_TOLERANCE);
        EXPECT_NEAR(drawn.textLeft, lines[i].line.textLeft, PIXEL_TOLERANCE);
    }
}

struct StyleCase {
    bool active, title;
    Colour text, rect;
    float scale;
    int font;
};

TEST_F(MenuLine, StyleFollowsTheTwoFlags) {
    const Colour white = MENU_WHITE, red = MENU_RED, black = MENU_BLACK;
    const StyleCase cases[] = {
        {false, false, white, red, MENU_SCALE_PLAIN, MENU_FONT_ITEM},
        {true, false, red, white, MENU_SCALE_ACTIVE, MENU_FONT_ITEM},
        {false, true, white, black, MENU_SCALE_TITLE, MENU_FONT_TITLE},
        {true, true, red, black, MENU_SCALE_TITLE, MENU_FONT_TITLE},
    };
    for (const StyleCase& c : cases) {
        draw({"X", 250.0f, 3.0f, 20.0f, 9.0f, c.active, c.title});
        SCOPED_TRACE(testing::Message() << "active " << c.active << " title " << c.title);
        EXPECT_EQ(text().colour, c.text);
        EXPECT_EQ(rect().colour, c.rect);
        EXPECT_EQ(text().scale, c.scale);
        EXPECT_EQ(text().font, c.font);
        EXPECT_EQ(host.calls()[19].arguments[0],
                  nativeSlot(c.scale));  // line height asked at the same scale
    }
}

}  // namespace
