#!/bin/sh
# Remakes docs/screenshots/disco-party.png: the dance under the mirror ball (frame 240: 1.3 s after the press).
# Run from the repository root after a debug build.
exec build/debug/zapper --headless --unlock-all --reset-progress --seed 1 --data-dir "${TMPDIR:-/tmp}/zapper-screenshot" \
    --script docs/screenshots/scripts/disco-party.json --frames 240 --screenshot docs/screenshots/disco-party.png
