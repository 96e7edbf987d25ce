#!/bin/sh
# Installs those packages of packages.txt that are missing.
set -eu

packages=$(sed 's/#.*//' "$(dirname "$0")/packages.txt")

# Not a failure: on another system the same tools may be there under other names.
if ! command -v apt-get >/dev/null; then
    echo "No apt here. Make sure that you have the equivalents of:" $packages >&2
    exit 0
fi

missing=
for package in $packages; do
    dpkg-query --show --showformat='${db:Status-Status}\n' "$package" 2>/dev/null |
        grep -qx installed || missing="$missing $package"
done
[ -n "$missing" ] || exit 0

sudo=
[ "$(id -u)" -eq 0 ] || sudo=sudo
echo "Installing missing packages${sudo:+ through sudo}:$missing" >&2
$sudo apt-get update >&2
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing >&2
