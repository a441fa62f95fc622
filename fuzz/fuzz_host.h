// A minimal host for the settings fuzzer: the host library's eight functions, the tick
// count and the game's folder, answering only the three model natives the settings reader calls,
// and aborting on anything else the reader has no business doing. The natives' hashes and slot
// checks and the model-name hash are the simulated host's.
#pragma once

#include <string>
#include <string_view>

namespace fuzz {

// Whether the game keeps a favourite of this name: the model checks answer from a
// small fixed list and from the name's hash, so random words are kept or refused.
bool gameAcceptsName(std::string_view name);

// The folder the reader opens the settings file in.
void setGameFolder(std::string folder);

}  // namespace fuzz
