/*
 * Defines two parallel tables of button texts, both indexed by key binding slot. The header's
 * extern declarations must come first: without them these constexpr arrays would be private to
 * this source file.
 */
#include "checker/button_words.h"

namespace tool {

// Sized by the declarations, so a missing text would be a null: the checks fail the build.
constexpr const char* BUTTON_PURPOSES[KEY_BINDING_COUNT] = {
    "opens the main menu", "opens a group, creates a vehicle",
    "closes a menu",       "moves up",
    "moves down",          "previous catalogue page",
    "next catalogue page", "creates a vehicle and seats you",
};
// Texts fill the table from the front, so checking the last is enough: seven texts for eight
// buttons would leave the eighth null.
static_assert(BUTTON_PURPOSES[KEY_BINDING_COUNT - 1] != nullptr, "a button's purpose is missing");

constexpr const char* BUTTON_SENTENCES[KEY_BINDING_COUNT] = {
    "Opens the main menu. Choose a key the game itself does not use.",
    "Opens the highlighted group, or creates the highlighted vehicle in front of you.",
    "Closes the menu you are in.",
    "Moves the highlight up; hold it to keep moving.",
    "Moves the highlight down; hold it to keep moving.",
    "Shows the previous page of the vehicle list.",
    "Shows the next page of the vehicle list.",
    "Creates the highlighted vehicle and puts you at the wheel.",
};
static_assert(BUTTON_SENTENCES[KEY_BINDING_COUNT - 1] != nullptr, "a button's sentence is missing");

}  // namespace tool
