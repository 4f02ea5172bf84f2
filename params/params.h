#pragma once

// Everything about the processor's parameter slots in one include: the slot layout, the "Joint"
// pairs, the page items, the value encodings, the crossover code, the value ladders and the
// names of the settings.

#include "params/crossover_code.h"
#include "params/encodings.h"
#include "params/join_pairs.h"
#include "params/page_items.h"
#include "params/setting_kinds.h"
#include "params/setting_table.h"
#include "params/slot_map.h"
#include "params/value_ranges.h"
#include "params/value_tables.h"
