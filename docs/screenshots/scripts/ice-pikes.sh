#!/usr/bin/env bash
# Remakes docs/screenshots/ice-pikes.png from ice-pikes.json beside this file: the ice pikes and the electric burst, Seven pressed at 2.7 s; frame 176, 0.23 s after the press.
#   docs/screenshots/scripts/ice-pikes.sh [path/to/zapper]
# The run is seeded, so it repeats exactly.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
zapper=${1:-$here/../../../build/debug/zapper}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$zapper" --headless --ads none --unlock-all --seed 1 --data-dir "$tmp" \
    --script "$here/ice-pikes.json" --frames 176 --screenshot "$here/../ice-pikes.png"
