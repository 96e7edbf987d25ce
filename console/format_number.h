#pragma once

#include <stdint.h>

// Lays out a number in base 2, 8, 10 or 16 as a field of at least width bytes, and returns the
// field's length. No NUL is added. The buffer must have room for the field; sign and digits take
// at most 33 bytes. A left-adjusted field is filled with spaces, whatever pad_char is.
int32_t format_number(char* buffer, uint32_t value, uint32_t base, bool negative, int32_t width,
                      bool left_adjust, char pad_char, bool upper_case);
