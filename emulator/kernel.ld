/* A stand-in kernel is entered at its first byte, as Linux is.
   Its address, kernel_load_address, comes from the command line. */
ENTRY(kernel_entry)

PHDRS
{
    kernel PT_LOAD;
}

SECTIONS
{
    .text : {
        *(.text.kernel_entry)
        *(.text .text.* .rodata .rodata.*)
    } :kernel
    /DISCARD/ : { *(.reginfo .MIPS.abiflags) }
}

ASSERT(kernel_entry == ADDR(.text), "kernel_entry is not the first byte of the kernel")
