// An editor file that includes the checker, which the editor does not link, for the layer
// check's test.
#pragma once

#include "checker/ini_check.h"
