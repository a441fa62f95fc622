// A fault the simulated host cannot answer is loud: a message and an abort, never a
// silent zero that a test might take for a right answer.
#pragma once

namespace sim {

[[noreturn]] void fail(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace sim
