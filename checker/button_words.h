// What each button does, in the order of KeySlot: a few words for the checker's report
// and rolvanta-sim's lists, and a sentence for players, one for every text that tells
// them (the README's and INSTALL.txt's key tables, the settings page).
#pragma once

#include "settings/settings_line.h"

namespace tool {

extern const char* const BUTTON_PURPOSES[KEY_BINDING_COUNT];
extern const char* const BUTTON_SENTENCES[KEY_BINDING_COUNT];

}  // namespace tool
