#include "console/console.h"
#include "image/memory_map.h"
#include "loader/cache.h"
#include "loader/decoder.h"
#include "loader/hand_off.h"
#include "loader/loader_state.h"
#include "loader/payload.h"

namespace {

[[noreturn]] void halt(const char* reason) {
    console_printf(reason);
    console_printf("\nSystem halted!\n");
    for (;;) {
        asm volatile(""); // C++ lets a compiler assume that a loop without effects ends
    }
}

void announce_loader() {
    console_printf("\n\nKestova kernel loader for MIPS based SoC\n");
    console_printf("Unpacks and starts the LZMA-compressed kernel in this image\n");
}

void prepare_state() {
    loader_state.kernel_addr = kernel_load_address;
    payload_open();
}

// Returns the size of the kernel.
uint32_t accept_header_or_halt() {
    if (loader_state.payload_left < payload_header_size) {
        halt("Incomplete LZMA stream header!\n");
    }
    const PayloadHeader header = payload_read_header();
    if (header.properties[0] >= lc_values * lp_values * pb_values) {
        halt("Incorrect LZMA stream properties!\n");
    }
    // A larger kernel would be decoded over the running loader.
    if (header.decoded_size > kernel_room) {
        halt("Incorrect LZMA stream size!\n");
    }
    payload_split_properties(header.properties[0]);
    return static_cast<uint32_t>(header.decoded_size);
}

void decode_kernel_or_halt(uint32_t size) {
    console_printf("Decompressing kernel... ");
    loader_state.prob_table = decoder_workspace;
    const DecodeResult result = lzma_decode({
        .lc = loader_state.lc,
        .lp = loader_state.lp,
        .pb = loader_state.pb,
        .prob_table = decoder_workspace,
        .input = loader_state.payload_pos,
        .input_size = loader_state.payload_left,
        .output = reinterpret_cast<uint8_t*>(kernel_load_address),
        .output_limit = size,
    });
    if (result != DecodeResult::success) {
        console_printf("failed, ");
        halt("data error!\n");
    }
    console_printf("done!\n");
}

void announce_start(uint32_t kernel) {
    console_printf("Starting kernel at %08x...\n\n", kernel);
}

} // namespace

// startup jumps here. The arguments are the boot_args: the firmware's words for the kernel.
extern "C" [[noreturn]] void boot_main(uint32_t a0, uint32_t a1, uint32_t a2, uint32_t a3) {
    announce_loader();
    prepare_state();
    const uint32_t size = accept_header_or_halt();
    decode_kernel_or_halt(size);

    const uint32_t kernel = loader_state.kernel_addr;
    sync_caches(kernel, loader_state.unpacked_size);
    announce_start(kernel);
    hand_off(a0, a1, a2, a3, kernel, __builtin_return_address(0));
}
