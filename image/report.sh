#!/bin/sh
# Usage: report.sh NM LINKED_ELF PAYLOAD
# Prints the image's size and the RAM that its boot needs.
set -eu

symbols=$($1 --extern-only "$2")

# nm widens addresses to 64 bits, so take the last eight digits. The map's constants are there too.
symbol() {
    echo $(($(echo "$symbols" | sed -n "s/^.*\(.\{8\}\) . $1\$/0x\1/p")))
}

image_size=$(symbol image_size)
payload_size=$(wc -c <"$3")
echo "Image: $image_size bytes ($((image_size - payload_size)) loader, $payload_size payload)"

# The probability table is the last thing in memory; the payload's first byte gives its size.
properties=$(od -An -N 1 -t u1 <"$3")
lc=$((properties % 9))
lp=$((properties / 9 % 5))
cells=$(($(symbol table_base_cells) + ($(symbol table_literal_cells) << (lc + lp))))
ram_end=$(($(symbol decoder_workspace) + cells * $(symbol table_cell_size)))

kseg0=0x80000000
mib=$((1 << 20))
printf 'RAM needed: %d MiB (up to 0x%08x)\n' $(((ram_end - kseg0 + mib - 1) / mib)) "$ram_end"
