// The plug-in's settings reader against the previous one (fuzz/previous_reader.h) on the
// same file: both must leave the same bindings and favourites and call the same natives
// with the same arguments in the same order.
#pragma once

#include <string>
#include <string_view>

namespace fuzz {

// Makes `file` the game folder's Rolvanta.ini and reads it with both readers from the
// same settings. What differs, described, or empty when nothing does.
std::string differenceOfReads(std::string_view file);

}  // namespace fuzz
