// Unbuffered output. The UART's speed and format stay as the boot firmware set them.
#pragma once

#include <stdint.h>

// Returns when the character has left the transmitter.
void uart_put_byte(int32_t character);

// Sends count bytes, and a carriage return after each line feed. A text that is one NUL byte
// sends nothing. The context is not used.
void console_write(void* context, const char* text, int32_t count);
