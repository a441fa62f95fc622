// The checker's two reports on what a settings file does (CheckReport): text for
// players, and JSON for programs such as the settings page.
#pragma once

#include <ostream>
#include <string>

#include "checker/ini_check.h"

namespace tool {

void printReport(const CheckReport& report, std::ostream& out);
void printReportJson(const CheckReport& report, std::ostream& out);
// The JSON object for a file that cannot be read.
void printUnreadableJson(const std::string& file, const std::string& error, int exitCode,
                         std::ostream& out);

}  // namespace tool
