// The blocks of facts the players' texts hold, each made in the text's format from the
// tables, the sample settings and the plug-in's behaviour as measured.
#pragma once

#include <string>
#include <string_view>

#include "tools/facts.h"

namespace tool {

struct FactBlock {
    const char* name;
    std::string (*make)(TextFormat, const FactSources&);
};

// The block of that name, or null.
const FactBlock* blockNamed(std::string_view name);

}  // namespace tool
