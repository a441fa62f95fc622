// A minimal host for the settings fuzzer: the host library's eight functions, the tick
// count and the game's folder, answering only the three model natives the settings reader calls,
// and aborting on anything else the reader has no business doing. The natives' hashes and slot
// checks and the model-name hash are the simulated host's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// Whether the game keeps a favourite of this name: the model checks answer from a
// small fixed list and from the name's hash, so random words are kept or refused.
bool gameAcceptsName(std::string_view name);

// The folder the reader opens the settings file in.
void setGameFolder(std::string folder);

// One native call as a reader made it: its hash and argument slots, and for a model name
// the text it points to in place of the address, which differs from reader to reader.
struct NativeRecord {
    std::uint64_t hash;
    std::vector<std::uint64_t> slots;
    std::string name;
    bool operator==(const NativeRecord&) const = default;
};

// While a recording is set, every native call is appended to it.
void startRecording(std::vector<NativeRecord>* recording);
void stopRecording();

}  // namespace fuzz
