#pragma once

#include <stdint.h>

// Makes code that was written through the data cache visible to instruction fetch: each line that
// holds a byte of the range is written back and invalidated. No barrier follows.
void sync_caches(uint32_t start, uint32_t size);
