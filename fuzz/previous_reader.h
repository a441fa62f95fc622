// The settings reader as it was before it read the file in one call and told names
// apart by the bytes that differ: file chunk by chunk, each name tried in turn. Kept
// for the differential check only, which runs both on the same files and asks for the
// same result and the same natives.
#pragma once

#include <string>

#include "settings/settings_line.h"

namespace previous {

// Reads Rolvanta.ini into `bindings` and `favorites` as readSettings did.
void readSettings(KeyBindings& bindings, std::string (&favorites)[FAVORITE_COUNT]) noexcept;

}  // namespace previous
