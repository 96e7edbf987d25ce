// The board's boot firmware.
#pragma once

#include "emulator/board.h"

#include <string_view>

// A value of its own in every register, so that one which is lost or swapped shows.
Registers distinct_registers();

// The state in which the firmware enters an image.
struct Entry {
    std::optional<uint32_t> load_address = {}; // in place of the one in the file
    uint32_t status = 0x00400004;              // BEV and ERL, as after a reset
    Registers registers = distinct_registers();
};

// Loads the one segment of an ELF file and leaves the board ready to run from its entry point.
// Throws if the file is not such a file.
void load_image(Board& board, std::string_view elf_file, const Entry& entry = {});
