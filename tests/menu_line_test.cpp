#include <gtest/gtest.h>

#include "host/natives.h"
#include "menu/menu_line.h"
#include "tests/fixture.h"

namespace {

using test::PluginTest;

class MenuLine : public PluginTest {
protected:
    void draw(const char* caption, float width, float height, float top, float textLeft,
              bool active, bool title) {
        host.clearCalls();
        runOnScriptFiber([=] { drawMenuLine(caption, width, height, top, textLeft, active, title); });
    }
    const sim::DrawnText& text() const { return host.lastFrame().items.at(0).text; }
    const sim::DrawnRect& rect() const { return host.lastFrame().items.at(1).rect; }
};

TEST_F(MenuLine, DrawsTextThenCountsItsLinesThenDrawsTheRectangle) {
    draw("ADDER", 250.0f, 3.0f, 20.0f, 9.0f, false, false);
    const std::vector<std::string> settings = {"selectTextFont", "selectTextScale", "selectTextColour",
                                               "clearTextOption1", "clearTextOption2", "clearTextOption3"};
    std::vector<std::string> expected = {"queryScreenSize"};
    expected.insert(expected.end(), settings.begin(), settings.end());
    expected.insert(expected.end(), {"beginTextDraw", "addTextString", "endTextDraw"});
    expected.insert(expected.end(), settings.begin(), settings.end());
    expected.insert(expected.end(), {"beginLineCount", "addTextString", "endLineCount",
                                     "getTextLineHeight", "drawRectangle", "scriptWait"});
    EXPECT_EQ(callNames(), expected);
    const auto& calls = host.calls();
    EXPECT_EQ(calls[8].texts, std::vector<std::string>{"ADDER"});
    EXPECT_EQ(calls[17].texts, std::vector<std::string>{"ADDER"});
    for (int i : {4, 13}) EXPECT_EQ(calls[i].arguments, std::vector<std::uint64_t>{0});
    for (int i : {5, 6, 14, 15}) EXPECT_EQ(calls[i].arguments, std::vector<std::uint64_t>(5, 0));
    EXPECT_EQ(calls[19].arguments[1], 0u);  // getTextLineHeight's second slot
}

// An entry at index 0 on a 1920 x 1080 screen, worked out by hand from the line layout.
TEST_F(MenuLine, EntryGeometryAt1920x1080) {
    draw("ADDER", 250.0f, 3.0f, 20.0f, 9.0f, false, false);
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

TEST_F(MenuLine, TitleGeometryAt1280x720ScalesEachAxisByItsOwnSide) {
    host.world().screenWidth = 1280;
    host.world().screenHeight = 720;
    draw("     Boats", 250.0f, 7.0f, -5.0f, -10.0f, false, true);
    const float lineHeight = sim::World::lineHeightForScale(0.5f);
    const float rectTop = -5.0f / 720.0f + 0.00278f;
    EXPECT_EQ(text().x, 0.0f);
    EXPECT_FLOAT_EQ(text().y, rectTop + 7.0f / 720.0f - 0.005f);
    EXPECT_FLOAT_EQ(rect().width, 250.0f / 1280.0f);
    EXPECT_FLOAT_EQ(rect().centreX, 125.0f / 1280.0f + 10.0f / 1280.0f);
    EXPECT_FLOAT_EQ(rect().height, lineHeight + 14.0f / 720.0f + 0.005f);
}

// Reciprocals multiplied, never divisions: the game gets these exact floats.
TEST_F(MenuLine, ExactFloatsAt1920x1080) {
    draw("ADDER", 250.8f, 1.0f, 40.0f, 7.0f, true, false);
    EXPECT_EQ(text().x, (1.0f / 1920.0f) * 17.0f);
    EXPECT_EQ(text().y, ((1.0f / 1080.0f) * 40.0f + 0.00278f + (1.0f / 1080.0f) * 1.0f) - 0.005f);
}

TEST_F(MenuLine, ACaptionOnTwoLinesGetsATallerRectangle) {
    host.world().setLineCount("A LONG CAPTION", 2);
    draw("A LONG CAPTION", 250.0f, 3.0f, 20.0f, 9.0f, false, false);
    const float twoLines = rect().height;
    draw("SHORT", 250.0f, 3.0f, 20.0f, 9.0f, false, false);
    EXPECT_FLOAT_EQ(twoLines - rect().height, sim::World::lineHeightForScale(0.35f));
}

TEST_F(MenuLine, ZeroScreenSizeIsDrawnWithoutCrashing) {
    host.world().screenWidth = 0;
    host.world().screenHeight = 0;
    draw("ADDER", 250.0f, 3.0f, 20.0f, 9.0f, false, false);
    EXPECT_EQ(host.lastFrame().items.size(), 2u);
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
        draw("X", 250.0f, 3.0f, 20.0f, 9.0f, c.active, c.title);
        SCOPED_TRACE(testing::Message() << "active " << c.active << " title " << c.title);
        EXPECT_EQ(text().colour, c.text);
        EXPECT_EQ(rect().colour, c.rect);
        EXPECT_EQ(text().scale, c.scale);
        EXPECT_EQ(text().font, c.font);
        EXPECT_EQ(host.calls()[19].arguments[0], nativeSlot(c.scale));  // line height asked at the same scale
    }
}

}  // namespace
