#!/usr/bin/env bash
# Makes docs/screenshots/tornado.png from tornado.json: frame 165 = 2.75 s: 1.75 s after the press, the target shrinking under the grown funnel.
# Run from the repository root after a build: docs/screenshots/scripts/tornado.sh [build/debug/zapper]
set -eu
zapper=${1:-build/debug/zapper}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$zapper" --headless --ads none --unlock-all --reset-progress --data-dir "$data" \
    --script docs/screenshots/scripts/tornado.json --frames 165 --screenshot docs/screenshots/tornado.png
