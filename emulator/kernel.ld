/* A stand-in kernel is entered at its first byte, as Linux is.
   Its address, kernel_load_address, comes from the command line. */
ENTRY(kernel_entry)

SECTIONS
{
    .text : {
        *(.text.kernel_entry)
        *(.text .text.* .rodata .rodata.*)
    }
    /DISCARD/ : { *(.reginfo .MIPS.abiflags) }
}
