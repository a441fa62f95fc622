/*
 * Turns a recorded native call into text by walking its argument slots beside the string of kinds,
 * one letter for each slot. Recorded strings sit in a separate list, used up in order.
 */
#include "harness/trace_line.h"

#include <cstdint>
#include <cstdio>

#include "harness/float_text.h"
#include "host/natives.h"
#include "toolkit/text.h"

namespace harness {

std::string describeCall(const sim::NativeCallRecord& call) {
    // A hash of 0 marks a call that is no native, such as scriptWait, written with its first
    // argument alone.
    if (call.hash == 0) return call.name + "(" + std::to_string(call.arguments.at(0)) + ")";
    const std::string& kinds = call.kinds;
    std::string out = call.name + "(";
    std::size_t text = 0;
    for (std::size_t i = 0; i < call.arguments.size(); ++i) {
        const std::uint64_t slot = call.arguments[i];
        const char kind = i < kinds.size() ? kinds[i] : '?';
        out += i == 0 ? "" : ", ";
        if (kind == 'i') {
            // Narrowing to 32 bits first brings the sign back: slot 0x00000000ffffffff prints as
            // -1.
            out += std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(slot)));
        } else if (kind == 'f') {
            out += shortestFloatText(slotFloat(slot));
        } else if (kind == 's' && slot != 0 && text < call.texts.size()) {
            // Only a non-null string takes a text from the list; a null one falls through and
            // prints as 0x0.
            out += tool::quotedText(call.texts[text++]);
        } else if (kind == 'p') {
            out += "&";
        } else {
            char hex[24];
            std::snprintf(hex, sizeof hex, "0x%llx", static_cast<unsigned long long>(slot));
            out += hex;
        }
    }
    return out + ")";
}

std::string traceLine(const sim::NativeCallRecord& call) {
    return std::to_string(call.frame) + " " + std::to_string(call.tick) + " " + describeCall(call);
}

}  // namespace harness
