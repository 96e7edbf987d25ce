#include "console/uart_registers.h"

#include "image/memory_map.h"

namespace {

// A 16550 whose registers are 32-bit words.
enum class Register : uint32_t { transmit_holding = 0x00, line_status = 0x14 };

volatile uint32_t& uart(Register offset) {
    return *reinterpret_cast<volatile uint32_t*>(uart_base + static_cast<uint32_t>(offset));
}

} // namespace

uint32_t uart_read_line_status() {
    return uart(Register::line_status);
}

void uart_write_transmit(uint32_t word) {
    uart(Register::transmit_holding) = word;
}
