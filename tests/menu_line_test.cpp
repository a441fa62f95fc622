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

// Where the game gets a line: text position, rectangle centre and size, in screen units.
struct Placement {
    float textX, textY, centreX, centreY, width, height;
};

// The layout in 32-bit floats, with each screen side's reciprocal taken once and
// multiplied: the game gets exactly these values.
Placement placementOf(const LineArguments& line, int screenWidth, int screenHeight, float scale,
                      int lineCount) {
    const float perPixelX = 1.0f / static_cast<float>(screenWidth);
    const float perPixelY = 1.0f / static_cast<float>(screenHeight);
    const float rectTop = perPixelY * line.top + 0.00278f;
    const float margin = perPixelY * line.height;
    const float rectWidth = perPixelX * line.width;
    const float rectHeight =
        ((static_cast<float>(lineCount) * sim::World::lineHeightForScale(scale)) +
         (margin * 2.0f)) +
        0.005f;
    return {perPixelX * (line.textLeft + 10.0f),
            (rectTop + margin) - 0.005f,
            rectWidth * 0.5f + perPixelX * 10.0f,
            rectHeight * 0.5f + rectTop,
            rectWidth,
            rectHeight};
}

void expectPlacedAt(const sim::DrawnText& text, const sim::DrawnRect& rect,
                    const Placement& expected) {
    EXPECT_EQ(text.x, expected.textX);
    EXPECT_EQ(text.y, expected.textY);
    EXPECT_EQ(rect.centreX, expected.centreX);
    EXPECT_EQ(rect.centreY, expected.centreY);
    EXPECT_EQ(rect.width, expected.width);
    EXPECT_EQ(rect.height, expected.height);
}

// The three kinds of line every menu draws; an entry's top is (index + 1) x 20 pixels.
constexpr float TITLE_SCALE = 0.5f, ENTRY_SCALE = 0.35f, ACTIVE_SCALE = 0.4f;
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
// the same six settings again, then the rectangle sized by that count.
TEST_F(MenuLine, DrawsTextThenCountsItsLinesThenDrawsTheRectangle) {
    const LineArguments line = activeLine("ADDER", 1);
    draw(line);
    const Placement at = placementOf(line, 1920, 1080, ACTIVE_SCALE, 1);
    const std::vector<SlotCall> settings = {
        {"selectTextFont", {0}, {}},
        {"selectTextScale", {0, floatSlot(ACTIVE_SCALE)}, {}},
        {"selectTextColour", {195, 100, 90, 255}, {}},
        {"clearTextOption1", {0}, {}},
        {"clearTextOption2", {0, 0, 0, 0, 0}, {}},
        {"clearTextOption3", {0, 0, 0, 0, 0}, {}},
    };
    const SlotCall caption = {"addTextString", {UNKNOWN_ADDRESS}, {"ADDER"}};
    std::vector<SlotCall> expected = {{"queryScreenSize", {UNKNOWN_ADDRESS, UNKNOWN_ADDRESS}, {}}};
    expected.insert(expected.end(), settings.begin(), settings.end());
    expected.insert(expected.end(),
                    {{"beginTextDraw", {UNKNOWN_ADDRESS}, {"STRING"}},
                     caption,
                     {"endTextDraw", {floatSlot(at.textX), floatSlot(at.textY)}, {}}});
    expected.insert(expected.end(), settings.begin(), settings.end());
    expected.insert(expected.end(),
                    {{"beginLineCount", {UNKNOWN_ADDRESS}, {"STRING"}},
                     caption,
                     {"endLineCount", {floatSlot(at.textX), floatSlot(at.textY)}, {}},
                     {"getTextLineHeight", {floatSlot(ACTIVE_SCALE), 0}, {}},
                     {"drawRectangle",
                      {floatSlot(at.centreX), floatSlot(at.centreY), floatSlot(at.width),
                       floatSlot(at.height), 255, 255, 255, 255},
                      {}},
                     {"scriptWait", {0}, {}}});
    EXPECT_EQ(receivedCalls(host.calls(), expected), expected);
}

// An entry at index 0 on a 1920 x 1080 screen, worked out by hand from the line layout.
TEST_F(MenuLine, EntryGeometryAt1920x1080) {
    draw(entryLine("ADDER", 0));
    const float lineHeight = sim::World::lineHeightForScale(0.35f);
    const float rectTop = 20.0f / 1080.0f + 0.00278f;
    const float margin = 3.0f / 1080.0f;
    const float rectHeight = lineHeight + 2.0f * margin + 0.005f;
    EXPECT_FLOAT_EQ(text().x, 19.0f / 1920.0f);
    EXPECT_FLOAT_EQ(text().y, rectTop + margin - 0.005f);
    EXPECT_FLOAT_EQ(rect().width, 250.0f / 1920.0f);
    EXPECT_NEAR(rect().centreX - rect().width / 2, 10.0f / 1920.0f, 1e-7);
    EXPECT_FLOAT_EQ(rect().height, rectHeight);
    EXPECT_NEAR(rect().centreY - rect().height / 2, rectTop, 1e-7);
}

struct GeometryCase {
    const char* name;
    LineArguments line;
    int screenWidth, screenHeight;
    float scale;
    int lineCount;  // as the game lays the caption out
};

void PrintTo(const GeometryCase& c, std::ostream* os) { *os << c.name; }

class LineGeometry : public MenuLine, public ::testing::WithParamInterface<GeometryCase> {};

// Each axis is scaled by its own side, the rectangle grows with the caption's lines,
// and the screen size is used as the game reports it, zero included.
TEST_P(LineGeometry, EveryValueIsExact) {
    const GeometryCase& c = GetParam();
    host.world().screenWidth = c.screenWidth;
    host.world().screenHeight = c.screenHeight;
    host.world().setLineCount(c.line.caption, c.lineCount);
    draw(c.line);
    ASSERT_EQ(host.lastFrame().items.size(), 2u);
    expectPlacedAt(text(), rect(),
                   placementOf(c.line, c.screenWidth, c.screenHeight, c.scale, c.lineCount));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineGeometry,
    ::testing::Values(
        GeometryCase{"Entry", entryLine("ADDER", 0), 1920, 1080, ENTRY_SCALE, 1},
        GeometryCase{"TitleAt1280x720", titleLine("     Boats"), 1280, 720, TITLE_SCALE, 1},
        GeometryCase{"ActiveEntry", activeLine("ADDER", 1), 1920, 1080, ACTIVE_SCALE, 1},
        GeometryCase{"CaptionOnTwoLines", entryLine("A LONG CAPTION", 0), 1920, 1080, ENTRY_SCALE,
                     2},
        GeometryCase{"CaptionOnNoLine", entryLine("", 0), 1920, 1080, ENTRY_SCALE, 0},
        GeometryCase{"ZeroScreenSize", entryLine("ADDER", 0), 0, 0, ENTRY_SCALE, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The title's text starts at the screen's left edge, ten pixels left of its rectangle;
// a second text line makes the rectangle taller by one line; a zero screen size gives
// infinite positions rather than a guess.
TEST_F(MenuLine, TheEdgesOfTheLayout) {
    host.world().screenWidth = 1280;
    host.world().screenHeight = 720;
    draw(titleLine("     Boats"));
    EXPECT_EQ(text().x, 0.0f);

    host.world().setLineCount("A LONG CAPTION", 2);
    draw(entryLine("A LONG CAPTION", 0));
    const float twoLines = rect().height;
    draw(entryLine("SHORT", 0));
    EXPECT_FLOAT_EQ(twoLines - rect().height, sim::World::lineHeightForScale(ENTRY_SCALE));

    host.world().screenWidth = 0;
    host.world().screenHeight = 0;
    draw(entryLine("ADDER", 0));
    EXPECT_EQ(text().x, std::numeric_limits<float>::infinity());
    EXPECT_EQ(rect().width, std::numeric_limits<float>::infinity());
}

// The main menu on "Cars, Vans, Trucks A": the title, the plain entries in order, then
// the highlighted one last, each line in its exact place.
TEST_F(MenuLine, TheMenusDrawEveryKindOfLineInItsPlace) {
    start();
    openMainMenu();
    tap(DOWN_KEY);
    constexpr int HIGHLIGHTED = 1;
    struct Expected {
        LineArguments line;
        float scale;
    };
    std::vector<Expected> lines = {{titleLine("     MIRKOVA"), TITLE_SCALE}};
    for (int i = 0; i < static_cast<int>(MAIN_MENU_ENTRIES.size()); ++i) {
        if (i != HIGHLIGHTED)
            lines.push_back({entryLine(MAIN_MENU_ENTRIES[i].c_str(), i), ENTRY_SCALE});
    }
    lines.push_back(
        {activeLine(MAIN_MENU_ENTRIES[HIGHLIGHTED].c_str(), HIGHLIGHTED), ACTIVE_SCALE});

    const std::vector<sim::DrawItem>& items = host.lastFrame().items;
    ASSERT_EQ(items.size(), 2 * lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i].line.caption);
        const sim::DrawnText& text = items[2 * i].text;
        EXPECT_EQ(text.text, lines[i].line.caption);
        EXPECT_EQ(text.scale, lines[i].scale);
        expectPlacedAt(text, items[2 * i + 1].rect,
                       placementOf(lines[i].line, 1920, 1080, lines[i].scale, 1));
    }
}

struct StyleCase {
    bool active, title;
    sim::Colour text, rect;
    float scale;
    int font;
};

TEST_F(MenuLine, StyleFollowsTheTwoFlags) {
    const sim::Colour white{255, 255, 255, 255}, red{195, 100, 90, 255}, black{0, 0, 0, 255};
    const StyleCase cases[] = {
        {false, false, white, red, 0.35f, 0},
        {true, false, red, white, 0.4f, 0},
        {false, true, white, black, 0.5f, 1},
        {true, true, red, black, 0.5f, 1},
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
