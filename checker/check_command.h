// The settings checker's command line, the same in `rolvanta-sim check` and in the
// Windows program rolvanta-check.exe: [FILE | --ini FILE] [--json], the file being
// Rolvanta.ini in the working directory when none is named.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tool {

// The checker's exit status when it cannot read the file.
constexpr int EXIT_UNREADABLE = 2;

// Prints the report on the file to `out` and returns 0 when all is well, 1 on warnings
// or errors. A file that cannot be read is said on `err`, after `program` (the name the
// user typed, e.g. "rolvanta-sim check"), with --json also as an object on `out`, and
// gives 2. Bad usage throws UsageError.
int checkCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                 const std::string& program);

// rolvanta-check, the checker as a program of its own: checkCommand, with bad usage
// said on `err` with the usage text (exit 2), and --help on `out` (exit 0).
int checkProgram(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace tool
