#include "console/sink.h"

#include "console/uart_registers.h"

namespace {

// TEMT. Unlike THRE, it also covers the character that is still being shifted out.
constexpr uint32_t transmitter_empty = 0x40;

void wait_until_idle() {
    while ((uart_read_line_status() & transmitter_empty) == 0) {
    }
}

} // namespace

void uart_put_byte(int32_t character) {
    wait_until_idle();
    uart_write_transmit(static_cast<uint32_t>(character));
    // The next thing to run may be a kernel that resets the UART.
    wait_until_idle();
}

void console_write(void* /*context*/, const char* text, int32_t count) {
    // This is how lp_Print marks the end of a format.
    if (count == 1 && text[0] == '\0') {
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        uart_put_byte(static_cast<int8_t>(text[i]));
        if (text[i] == '\n') {
            uart_put_byte('\r');
        }
    }
}
