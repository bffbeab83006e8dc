#!/bin/sh
# Remakes docs/screenshots/ice-pikes.png: the ice pikes and the electric burst (frame 176: 0.23 s after the press).
# Run from the repository root after a debug build.
exec build/debug/zapper --headless --unlock-all --reset-progress --seed 1 --data-dir "${TMPDIR:-/tmp}/zapper-screenshot" \
    --script docs/screenshots/scripts/ice-pikes.json --frames 176 --screenshot docs/screenshots/ice-pikes.png
