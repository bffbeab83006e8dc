#!/bin/sh
# Remakes docs/screenshots/cat-fight.png: the first cat's fight cloud on the nearest robot while the second cat leaps (frame 238: 1.27 s after the first press).
# Run from the repository root after a debug build.
exec build/debug/zapper --headless --unlock-all --reset-progress --seed 4 --data-dir "${TMPDIR:-/tmp}/zapper-screenshot" \
    --script docs/screenshots/scripts/cat-fight.json --frames 238 --screenshot docs/screenshots/cat-fight.png
