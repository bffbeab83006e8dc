#!/usr/bin/env bash
# Remakes docs/screenshots/disco-party.png from disco-party.json beside this file: the dance under the mirror ball, Nine pressed at 2.7 s; frame 240, 1.3 s after the press.
#   docs/screenshots/scripts/disco-party.sh [path/to/zapper]
# The run is seeded, so it repeats exactly.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
zapper=${1:-$here/../../../build/debug/zapper}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$zapper" --headless --ads none --unlock-all --seed 1 --data-dir "$tmp" \
    --script "$here/disco-party.json" --frames 240 --screenshot "$here/../disco-party.png"
