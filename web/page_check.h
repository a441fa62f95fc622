// The checker's work for the settings page where it can fail: reading the file. The page
// module's own code that catches C++ exceptions; the rest of it lets them pass
// (web/CMakeLists.txt says why).
#pragma once

#include <optional>
#include <string>

#include "checker/ini_check.h"

namespace page {

// The checker's analysis of the settings file `name`, or none when it cannot be read.
std::optional<tool::CheckReport> analysis(const std::string& name);

// `rolvanta-sim check` on the file `name` (with --json when `asJson`): its report, or why
// it cannot read the file, in `output`; returns its exit status.
int checkCommandOn(const std::string& name, bool asJson, std::string& output);

}  // namespace page
