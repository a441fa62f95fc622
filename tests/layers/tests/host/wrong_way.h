// A host file that includes the tests' fixture, which only tests, the fuzzers and the bench
// may include, for the layer check's test.
#pragma once

#include "tests/fixture.h"
