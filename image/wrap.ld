/* The boot image file: the raw image as the only section of the only segment.
   Its address, image_load_address, comes from the command line. */
OUTPUT_FORMAT("elf32-tradlittlemips")
ENTRY(startup)

PHDRS
{
    image PT_LOAD FLAGS(5); /* read and execute */
}

SECTIONS
{
    .text : {
        startup = .;
        *(.data) /* the linker's name for the bytes of a raw input file */
    } :image
}
