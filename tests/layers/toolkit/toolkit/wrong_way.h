// A toolkit file that includes the checker, which stands on the toolkit, for the layer
// check's test.
#pragma once

#include "checker/ini_check.h"
