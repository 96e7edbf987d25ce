#pragma once

#include "image/memory_map.h"

// All that the loader keeps outside its stack.
struct LoaderState {
    uint32_t payload_left;
    const uint8_t* payload_pos;
    uint32_t lc;
    uint32_t lp;
    uint32_t pb;
    uint32_t* prob_table;
    uint32_t unpacked_size;
    uint32_t kernel_addr;
};
static_assert(sizeof(LoaderState) == loader_state_size);

// The link script places it and startup zeroes it. It is volatile so that the fields are stored
// in the order written: wherever a boot stops, they tell a debugger how far it came.
extern "C" volatile LoaderState loader_state;
