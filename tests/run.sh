#!/bin/sh
# Usage: run.sh PROGRAM...
# Runs each test of the GoogleTest programs in a process of its own, on every core.
set -eu

if [ "$1" = --one ]; then
    if output=$("$2" --gtest_filter="$3" 2>&1); then
        echo "ok      $3"
    else
        printf '%s\n' "$output" >&2
        echo "FAILED  $3"
    fi
    exit
fi

# Each boot fills a board's RAM, which is much quicker in huge pages.
export GLIBC_TUNABLES=glibc.malloc.hugetlb=1

tests=$(for program; do
    listing=$("$program" --gtest_list_tests) || exit
    echo "$listing" | awk -v program="$program" '/^[^ ]/ { suite = $1 } /^  / { print program, suite $1 }'
done)
[ -n "$tests" ] || { echo "no tests found" >&2; exit 1; }

# Whatever does not report "ok" has failed, even if it reports nothing.
echo "$tests" | xargs -L 1 -P "$(nproc)" "$0" --one | awk -v total="$(echo "$tests" | wc -l)" '
    { print; fflush() }
    /^ok / { passed++ }
    END { print passed + 0 " passed, " total - passed " failed"; exit passed != total }'
