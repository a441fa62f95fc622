// One native call of the plug-in as a line of text: what `rolvanta-sim replay` writes
// in trace.txt and what the settings page's preview shows, so that the two can be
// compared line for line.
#pragma once

#include <string>

#include "sim/world.h"

namespace harness {

// The call as the game got it: integers signed, floats in their shortest exact form,
// strings quoted and escaped, addresses as '&'; a scriptWait as scriptWait(MS).
std::string describeCall(const sim::NativeCallRecord& call);

// trace.txt's line for the call: "FRAME TICK CALL", without the line end.
std::string traceLine(const sim::NativeCallRecord& call);

}  // namespace harness
