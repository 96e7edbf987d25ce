// The program behind "make bench".
#include "tests/boot.h"

#include <cinttypes>
#include <cstdio>

namespace {

// Prints one row and returns its count of instructions.
double measure(const char* name, const std::string& settings) {
    const Bytes kernel = read_file(built("host/large_kernel.bin"));
    const Image image = build_image(read_file(built("host/large_kernel.lzma")), settings);
    Boot boot(image);
    boot.set_uart_delay(0);
    if (boot.run() != Stop::kernel_entered || boot.bytes(kernel_address, kernel.size()) != kernel) {
        throw std::runtime_error("the kernel did not boot");
    }
    std::printf("%-22s %12" PRIu64 " %13u bytes %5u bytes\n", name, boot.instructions(),
                image.loader_size(), boot.stack_used());
    return double(boot.instructions());
}

} // namespace

int main() try {
    std::printf("%-22s %12s %19s %11s\n", "", "instructions", "code and messages", "stack");
    const double shipped = measure("as shipped", "");
    const double plain = measure("decoder at plain -O2", "DECODER_OPTIMIZE=-O2");
    std::printf("From entry to hand-off: %.1f%% fewer instructions\n", 100 * (1 - shipped / plain));
} catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
}
