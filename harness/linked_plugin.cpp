/*
 * Pairs the plug-in's DllMain with a function that refills its key table and empties each
 * favourite in place.
 */
#include "harness/linked_plugin.h"

#include "host/keyboard.h"
#include "plugin/entry.h"
#include "settings/settings.h"

namespace harness {

void freshPluginGlobals() {
    keyStates.fill(KEY_STATE_AT_LOAD);
    for (std::string& favorite : favoriteModels) favorite.clear();
}

const sim::LinkedPlugin LINKED_PLUGIN = {DllMain, freshPluginGlobals};

}  // namespace harness
