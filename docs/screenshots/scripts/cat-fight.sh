#!/usr/bin/env bash
# Remakes docs/screenshots/cat-fight.png from cat-fight.json beside this file: the fight cloud of the first cat (Four pressed at 2.7 s) while the second cat (pressed at 3.3 s) leaps; frame 238, 1.27 s after the first press.
#   docs/screenshots/scripts/cat-fight.sh [path/to/zapper]
# The run is seeded, so it repeats exactly.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
zapper=${1:-$here/../../../build/debug/zapper}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$zapper" --headless --ads none --unlock-all --seed 1 --data-dir "$tmp" \
    --script "$here/cat-fight.json" --frames 238 --screenshot "$here/../cat-fight.png"
