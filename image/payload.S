// The compressed kernel file, unchanged. The build names it in PAYLOAD_FILE.
// The link script aligns it: here the assembler would then pad the end as well.

        .section .payload, "a"
        .globl  payload_start, payload_end
payload_start:
        .incbin PAYLOAD_FILE
payload_end:
