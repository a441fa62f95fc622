// Text from users' files and from the plug-in, made safe to print: a NUL, an escape
// byte or a byte order mark shows as what it is instead of cutting or garbling a line.
#pragma once

#include <string>
#include <string_view>

namespace tool {

// Bytes outside plain printable ASCII as \xNN.
std::string printable(std::string_view text);

// The text between double quotes, printable, with '"' and '\' escaped by a backslash.
std::string quotedText(std::string_view text);

}  // namespace tool
