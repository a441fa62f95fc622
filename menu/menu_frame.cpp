/*
 * Draws a menu's list line by line and turns the configured buttons into at most one action per
 * pass. A menu's loop calls settleThenPoll, gives the result to buttonToActOn, and hands
 * navigateMenu the buttons it does not handle itself. What lasts between passes belongs to the
 * caller: the highlight in its MenuList, and the delay that navigateMenu sets and the next
 * settleThenPoll uses up.
 */
#include "menu/menu_frame.h"

#include "host/hostlib.h"
#include "menu/buttons.h"
#include "menu/menu_line.h"
#include "menu/menus.h"

struct MenuLineGeometry {
    float width, height, textLeft;
};
static constexpr MenuLineGeometry MENU_TITLE_LINE = {250.0f, 7.0f, -10.0f};
static constexpr MenuLineGeometry MENU_ENTRY_LINE = {250.0f, 3.0f, 9.0f};
static constexpr MenuLineGeometry MENU_ACTIVE_LINE = {MENU_ACTIVE_LINE_WIDTH, 1.0f, 7.0f};
static constexpr float MENU_TITLE_TOP = -5.0f;
static constexpr double MENU_ENTRY_PITCH = 20.0;

// The first entry stands one pitch down, below the title: index 0 gives 20, index 3 gives 80.
static float entryTop(int index) { return static_cast<float>((index + 1.0) * MENU_ENTRY_PITCH); }

static void drawEntry(const MenuList& list, int index, const MenuLineGeometry& line, bool active) {
    drawMenuLine(list.entries[index], line.width, line.height, entryTop(index), line.textLeft,
                 active, false);
}

static void drawMenuList(const MenuList& list) {
    drawMenuLine(list.title, MENU_TITLE_LINE.width, MENU_TITLE_LINE.height, MENU_TITLE_TOP,
                 MENU_TITLE_LINE.textLeft, false, true);
    for (int index = 0; index < list.count; ++index) {
        if (index != list.active) drawEntry(list, index, MENU_ENTRY_LINE, false);
    }
    // The index is not checked, so the list needs at least one entry and active must stay within 0
    // to count - 1.
    drawEntry(list, list.active, MENU_ACTIVE_LINE, true);
}

void settleMenu(const MenuList& list, std::uint32_t delayMs) {
    // Elapsed time as an unsigned difference, so the wait ends on time across the tick
    // count's wrap.
    const std::uint32_t start = GetTickCount();
    do {
        drawMenuList(list);
        scriptWait(0);
    } while (GetTickCount() - start < delayMs);
}

MenuButtons pollMenuButtons() {
    MenuButtons buttons;
    bool* const down = buttons.down;
    // The array starts uninitialised and is filled through these pointers, which follow
    // getButtonState's parameter order; two swapped ones would still compile.
    getButtonState(&down[KEY_ACTIVATE], &down[KEY_SELECT], &down[KEY_BACK], &down[KEY_UP],
                   &down[KEY_DOWN], &down[KEY_LEFT], &down[KEY_RIGHT], &down[KEY_INTO]);
    return buttons;
}

MenuButtons settleThenPoll(const MenuList& list, std::uint32_t& delay) {
    settleMenu(list, delay);
    delay = 0;
    return pollMenuButtons();
}

int buttonToActOn(const ButtonOrder& order, const MenuButtons& buttons) {
    for (const KeySlot button : order) {
        if (buttons.down[button]) return button;
    }
    return NO_BUTTON;
}

MenuNavigation navigateMenu(int button, MenuList& list, std::uint32_t& delay) {
    if (button == KEY_BACK) {
        menuBeep();
        return MenuNavigation::Back;
    }
    if (button == KEY_UP) {
        menuBeep();
        // With ten entries, up from 0 gives 9, and down from 9 gives 0.
        list.active = list.active == 0 ? list.count - 1 : list.active - 1;
    } else if (button == KEY_DOWN) {
        menuBeep();
        list.active = list.active + 1 == list.count ? 0 : list.active + 1;
    } else {
        return MenuNavigation::None;
    }
    delay = MENU_INPUT_DELAY_MS;
    return MenuNavigation::Moved;
}
