// The console's only two accesses to hardware. They are inline so that the sink calls nothing and
// needs no stack: it runs below lp_Print's field buffer, at the deepest point of a boot.
#pragma once

#include "image/memory_map.h"

// A 16550 whose registers are 32-bit words.
enum class UartRegister : uint32_t { transmit_holding = 0x00, line_status = 0x14 };

inline volatile uint32_t& uart_register(UartRegister offset) {
    return *reinterpret_cast<volatile uint32_t*>(uart_base + static_cast<uint32_t>(offset));
}

inline uint32_t uart_read_line_status() {
    return uart_register(UartRegister::line_status);
}

inline void uart_write_transmit(uint32_t word) {
    uart_register(UartRegister::transmit_holding) = word;
}
