#pragma once

#include <stdint.h>

// Jumps to the kernel as a tail call from boot_main would: a0 to a3 and ra as given, the entry
// address in t9, and sp back where startup set it.
//
// s0 to s7 and fp need no restoring. main.cpp is compiled with them reserved (see image.mk), and
// every routine that it calls gives them back as it found them.
extern "C" [[noreturn]] void hand_off(uint32_t a0, uint32_t a1, uint32_t a2, uint32_t a3,
                                      uint32_t entry, const void* ra);
