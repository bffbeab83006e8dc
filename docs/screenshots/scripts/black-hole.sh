#!/usr/bin/env bash
# Makes docs/screenshots/black-hole.png from black-hole.json: frame 260 = 4.3 s: the hole at full size, 1.3 s into its pull.
# Run from the repository root after a build: docs/screenshots/scripts/black-hole.sh [build/debug/zapper]
set -eu
zapper=${1:-build/debug/zapper}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$zapper" --headless --ads none --unlock-all --reset-progress --data-dir "$data" \
    --script docs/screenshots/scripts/black-hole.json --frames 260 --screenshot docs/screenshots/black-hole.png
