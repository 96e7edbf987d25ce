#!/bin/sh
# Usage: constant.sh NAME
# Prints a constant of memory_map.h in hexadecimal.
set -eu

eval "$(sed -n 's/^MAP_CONSTANT \(.*\) = \(.*\);$/\1=$((\2))/p' "$(dirname "$0")/memory_map.h")"
eval "printf '0x%x\n' \"\$$1\""
