/*
 * Works out which button a press acts on, place by place, when several buttons share a key, and
 * what the others lose by it. findSharedKeys groups the slots by key code and fills actsIn from
 * each place's order of priority; the questions about back rely on actsIn being filled. The tables
 * are indexed by MenuPlace, so their entries must stay in its order.
 */
#include "checker/shared_keys.h"

#include <algorithm>
#include <iterator>
#include <map>

#include "vehicles/catalogue.h"

namespace tool {

namespace {

// With no menu open the script loop (plugin/entry.cpp) reads the activate key alone.
constexpr ButtonOrder NO_MENU_ORDER = {{KEY_ACTIVATE}, 1};

// Sized by MenuPlace, so a missing entry would be a null: the checks fail the build.
constexpr const ButtonOrder* PLACE_ORDERS[MENU_PLACE_COUNT] = {
    &NO_MENU_ORDER,      &MAIN_MENU_ORDER,      &CATEGORY_PAGE_ORDER,
    &NO_SEAT_PAGE_ORDER, &FAVORITES_MENU_ORDER,
};
static_assert(std::find(std::begin(PLACE_ORDERS), std::end(PLACE_ORDERS), nullptr) ==
                  std::end(PLACE_ORDERS),
              "a place's order is missing");

bool inOrder(const ButtonOrder& order, int button) {
    return std::find(order.begin(), order.end(), button) != order.end();
}

}  // namespace

constexpr const char* MENU_PLACE_WORDS[MENU_PLACE_COUNT] = {
    "with no menu open",         "in the main menu",
    "on the catalogue pages",    "on the \"" TRAILERS_NAME "\" page",
    "in \"" FAVORITES_NAME "\"",
};
// Entries left out of an initialiser become nulls at the end, so checking the last one is enough.
static_assert(MENU_PLACE_WORDS[MENU_PLACE_COUNT - 1] != nullptr, "a place's words are missing");
constexpr const char* MENU_NAMES[MENU_PLACE_COUNT] = {
    "",
    "the main menu",
    "the catalogue pages",
    "the \"" TRAILERS_NAME "\" page",
    "\"" FAVORITES_NAME "\"",
};
static_assert(MENU_NAMES[MENU_PLACE_COUNT - 1] != nullptr, "a menu's name is missing");

// The index is not checked: it must be from 0 to MENU_PLACE_COUNT - 1.
const ButtonOrder& buttonOrderOf(int place) { return *PLACE_ORDERS[place]; }

std::vector<SharedKey> findSharedKeys(const KeyBindings& bindings,
                                      const bool (&bound)[KEY_BINDING_COUNT]) {
    // The map sorts by code, which gives the result its order.
    std::map<std::int32_t, std::vector<int>> byCode;
    for (int slot = 0; slot < KEY_BINDING_COUNT; ++slot) {
        if (bound[slot]) byCode[bindings.keys[slot]].push_back(slot);
    }
    std::vector<SharedKey> shared;
    for (const auto& [code, buttons] : byCode) {
        if (buttons.size() < 2) continue;
        SharedKey key = {code, buttons, {}};
        for (int place = 0; place < MENU_PLACE_COUNT; ++place) {
            // Set first because 0 is itself a slot: a place that reads none of the key's buttons
            // must not seem to act on slot 0.
            key.actsIn[place] = NO_BUTTON;
            // The first match wins. If activate and back share a key, NO_MENU gives activate, the
            // only button in its order; a key without activate keeps NO_BUTTON there.
            for (const KeySlot button : buttonOrderOf(place)) {
                if (std::find(buttons.begin(), buttons.end(), button) == buttons.end()) continue;
                key.actsIn[place] = button;
                break;
            }
        }
        shared.push_back(std::move(key));
    }
    return shared;
}

bool SharedKey::has(int button) const {
    return std::find(buttons.begin(), buttons.end(), button) != buttons.end();
}

bool anyButtonLoses(const SharedKey& key) {
    for (int place = 0; place < MENU_PLACE_COUNT; ++place) {
        const ButtonOrder& order = buttonOrderOf(place);
        if (std::count_if(order.begin(), order.end(), [&](int b) { return key.has(b); }) > 1)
            return true;
    }
    return false;
}

bool backLosesSomewhere(const SharedKey& key) {
    if (!key.has(KEY_BACK)) return false;
    for (int place = 0; place < MENU_PLACE_COUNT; ++place) {
        // A place that does not read back is passed over, as back has nothing to lose there.
        if (inOrder(buttonOrderOf(place), KEY_BACK) && key.actsIn[place] != KEY_BACK) return true;
    }
    return false;
}

// Back closes the main menu with the key still down, and the script loop, reading the
// activate key at the next frame, opens it again.
bool reopensAsItCloses(const SharedKey& key) {
    // Sharing the key is not enough: if another button took the press in the main menu, back would
    // not close it.
    return key.has(KEY_ACTIVATE) && key.actsIn[MAIN_MENU] == KEY_BACK;
}

bool leavesAMenuOpen(const SharedKey& key) {
    return backLosesSomewhere(key) || reopensAsItCloses(key);
}

}  // namespace tool
