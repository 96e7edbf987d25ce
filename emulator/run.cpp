// Boots an image file on the emulated board, with the serial console on standard output.
// Succeeds if the kernel is entered.
#include "emulator/firmware.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>

namespace {

// More than the largest image with the largest probability table needs.
constexpr uint32_t ram_size = 128 * mib;

int boot(const char* path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot be read");
    }

    Board board(ram_size);
    board.echo_console(std::cout);
    load_image(board, std::string(std::istreambuf_iterator<char>(file), {}));

    const Stop stop = board.run();
    if (stop != Stop::kernel_entered) {
        std::fprintf(stderr, "boot failed: %s at 0x%08x\n", describe(stop), board.pc());
        return EXIT_FAILURE;
    }

    // Let the kernel speak. How it ends is not the loader's affair: Linux soon misses the rest of
    // the SoC.
    board.run();
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s loader.elf\n", argv[0]);
        return EXIT_FAILURE;
    }
    try {
        return boot(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.what());
        return EXIT_FAILURE;
    }
}
