#pragma once

// Everything about the processor's parameter slots in one include: the slot numbers, the value
// encodings, the crossover code and the value ladders.

#include "pages/param_map/crossover_code.h"
#include "pages/param_map/encodings.h"
#include "pages/param_map/slot_map.h"
#include "pages/param_map/value_ranges.h"
#include "pages/param_map/value_tables.h"
