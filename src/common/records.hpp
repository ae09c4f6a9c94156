// Text records: every file the program reads or writes, and the console, is a
// sequence of records opened by name on an integer unit. This header gathers
// the units, the statements on them and the texts; code that uses only some of
// them includes their own headers.
#pragma once

#include "common/fmt_output.hpp"
#include "common/free_input.hpp"
#include "common/free_output.hpp"
#include "common/processes.hpp"
#include "common/texts.hpp"
#include "common/units.hpp"
