// Calls the shipped console with the firmware's a0 as the format and seven words from a1.
#include "console/console.h"

#include <stdint.h>

extern "C" [[noreturn]] void kernel_entry(const char* format, const uint32_t* words) {
    console_printf(format, words[0], words[1], words[2], words[3], words[4], words[5], words[6]);
    console_printf("<returned>");
    for (;;) {
        asm volatile("");
    }
}
