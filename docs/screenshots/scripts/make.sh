#!/usr/bin/env bash
# Regenerates the screenshots of docs/screenshots from the scripts beside this file:
#   docs/screenshots/scripts/make.sh [path/to/zapper]
# Each script taps play, aims at a robot and presses a button at 3.2 s (frame 192); the picture is the
# frame given below, mid-effect. Runs are seeded, so they repeat exactly.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
zapper=${1:-$here/../../../build/debug/zapper}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
shot() {  # name, frame
    "$zapper" --headless --ads none --unlock-all --seed 1 --data-dir "$tmp/$1" \
        --script "$here/$1.json" --frames "$2" --screenshot "$here/../$1.png"
}
shot punch 196    # the hit spark, 4 frames after the press
shot rockets 226  # 10 frames into the flight: both rockets lit, the trail below
