// Found ahead of the real header when the console is compiled for the host.
#pragma once

#include <cstdint>

uint32_t uart_read_line_status();
void uart_write_transmit(uint32_t word);
