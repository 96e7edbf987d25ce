// The memory map. C++, assembly, the link script and the shell (constant.sh) all read this
// file: "name = value;" means the same to each of them.
#pragma once

#ifdef __cplusplus
#include <stdint.h>
#define MAP_CONSTANT inline constexpr uint32_t
#else
#define MAP_CONSTANT
#endif

// Where the boot firmware places the image and enters it.
MAP_CONSTANT image_load_address = 0x80001000;

// Where the kernel is decoded to and entered.
MAP_CONSTANT kernel_load_address = 0x80001000;

// Where the loader runs, out of the kernel's way.
MAP_CONSTANT link_address = 0x82000000;
MAP_CONSTANT kernel_room = link_address - kernel_load_address;

// The length of startup's copy is relocated_size: this much, unless the image is larger.
MAP_CONSTANT min_relocated_size = 0x3E0700;

// Behind the copy come loader_state, the stack and the decoder's workspace.
MAP_CONSTANT loader_state_size = 32;
MAP_CONSTANT stack_size = 8 * 1024;

// The workspace holds base + (literal << (lc + lp)) cells.
MAP_CONSTANT table_base_cells = 1846;
MAP_CONSTANT table_literal_cells = 768;
MAP_CONSTANT table_cell_size = 4;

MAP_CONSTANT cache_line_size = 32;

// In the uncached segment, KSEG1.
MAP_CONSTANT uart_base = 0xBE000C00;

#ifdef __cplusplus
// These depend on the image's size, so loader.ld places them.
extern "C" const uint8_t payload_start[];
extern "C" const uint8_t payload_end[];
extern "C" uint32_t decoder_workspace[];
#endif
