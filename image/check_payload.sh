#!/bin/sh
# Usage: check_payload.sh FILE
# Refuses, in one line, a payload whose header shows that it cannot boot.
set -eu

payload=$1
kernel_room=$(($("$(dirname "$0")/constant.sh" kernel_room)))

refuse() {
    printf "error: payload '%s' %s\n" "$payload" "$*" >&2
    exit 1
}

# Usage: header_field OFFSET BYTES
header_field() {
    echo $(($(od -An --endian=little -j "$1" -N "$2" -t "u$2" <"$payload")))
}

[ -f "$payload" ] && [ -r "$payload" ] || refuse "is missing or is not a readable file"
[ "$(wc -c <"$payload")" -ge 13 ] || refuse "is shorter than the 13-byte LZMA header"

properties=$(header_field 0 1)
size_low=$(header_field 5 4)
size_high=$(header_field 9 4)
recipe="lzma_alone e vmlinux.bin kernel.lzma"

if [ "$properties" -ge 225 ]; then
    refuse "is not an LZMA-alone stream (properties byte $properties); make it with: $recipe"
elif [ $((size_low & size_high)) -eq $((0xFFFFFFFF)) ]; then
    refuse "does not state its decoded size (xz never does); make it with: $recipe"
elif [ "$size_high" -ne 0 ] || [ "$size_low" -gt "$kernel_room" ]; then
    refuse "states a decoded size above the $kernel_room bytes of room for the kernel"
elif [ "$size_low" -eq 0 ]; then
    refuse "states a decoded size of 0"
fi
