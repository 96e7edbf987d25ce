/* The loader as it lies at link_address. This file goes through the preprocessor. */
#include "image/memory_map.h"

OUTPUT_ARCH(mips)
ENTRY(startup)

SECTIONS
{
    .text link_address : {
        KEEP(*(.text.startup_entry))
        *(.text .text.*)
    }
    .rodata : { *(.rodata .rodata.*) }
    .payload ALIGN(4) : { KEEP(*(.payload)) }

    /DISCARD/ : { *(.reginfo .MIPS.abiflags) }

    /* Gathered only to be refused below. */
    .writable : {
        KEEP(*(.data .data.* .bss .bss.* COMMON .init_array* .fini_array* .ctors* .dtors*))
        INPUT_SECTION_FLAGS(SHF_WRITE) *(*) /* under KEEP, this would keep every section */
    }
    .unexpected : { INPUT_SECTION_FLAGS(SHF_ALLOC) *(*) }
}

/* The copy always covers the image; behind a large one, everything else moves up. */
image_size = ABSOLUTE(payload_end) - link_address;
relocated_size = MAX(min_relocated_size, ALIGN(image_size, cache_line_size));
loader_state = link_address + relocated_size;
loader_state_end = loader_state + loader_state_size;
stack_top = loader_state_end + stack_size;
decoder_workspace = stack_top;

/* The calling convention lets boot_main spill its four arguments above its stack pointer. */
initial_stack_pointer = stack_top - 16;

ASSERT(startup == link_address,
       "startup is not the first byte of the image")
ASSERT(SIZEOF(.writable) == 0,
       "writable or zeroed data, or a static constructor: the only state allowed is loader_state")
ASSERT(SIZEOF(.unexpected) == 0,
       "a section that is neither code nor constants would lie behind the payload")
ASSERT(image_load_address % 4 == 0,
       "image_load_address is not a multiple of 4, and startup copies whole words")
ASSERT(image_load_address + relocated_size <= link_address
       || image_load_address == link_address || image_load_address >= loader_state_end,
       "the image is too large: copying it from image_load_address would read into link_address")
ASSERT(kernel_load_address < link_address,
       "kernel_load_address is not below link_address, so the kernel would overwrite the loader")
ASSERT(link_address % cache_line_size == 0 && relocated_size % cache_line_size == 0,
       "the relocated range is not made of whole cache lines")
ASSERT(stack_top % 8 == 0,
       "stack_top is not a multiple of 8, as the calling convention requires")
