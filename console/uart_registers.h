// The console's only two accesses to hardware.
#pragma once

#include <stdint.h>

uint32_t uart_read_line_status();
void uart_write_transmit(uint32_t word);
