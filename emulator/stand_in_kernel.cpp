// The payload of an image that is built without one. It runs on the stack that the loader leaves.
#include "console/console.h"

#include <stdint.h>

extern "C" [[noreturn]] void kernel_entry(uint32_t a0, uint32_t a1, uint32_t a2, uint32_t a3) {
    console_printf("Stand-in kernel running, boot arguments %08x %08x %08x %08x\n", a0, a1, a2, a3);
    for (;;) {
        asm volatile("");
    }
}
