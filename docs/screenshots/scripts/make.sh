#!/usr/bin/env bash
# Regenerates the screenshots of docs/screenshots from the scripts beside this file:
#   docs/screenshots/scripts/make.sh [path/to/zapper]
# Each script taps play, aims at a robot and presses one number button; the picture is the frame given
# below, mid-effect (60 frames a second). Runs are seeded, so they repeat exactly. A screen reached
# after a level's play (the stars) is taken when the trace says it came up, not at a guessed frame.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
zapper=${1:-$here/../../../build/debug/zapper}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
shot() {  # name, frame
    "$zapper" --headless --ads none --unlock-all --no-teaching --seed 1 --data-dir "$tmp/$1" \
        --script "$here/$1.json" --frames "$2" --screenshot "$here/../$1.png"
}
shot punch 196        # One: the hit spark, 4 frames after the press
shot rockets 226      # Two: 10 frames into the flight, both rockets lit, the trail below
shot black-hole 260   # Three: the hole at full size, 1.3 s into its pull
shot cat-fight 238    # Four: a fight cloud on the robot while a second cat leaps
shot orbital 236      # Five: the beam locked on the target, before the strike
shot tornado 165      # Six: the funnel growing over its spinning target
shot ice-pikes 176    # Seven: the pikes and the electric burst
shot portal 246       # Eight: the foes flying into the hole
shot disco-party 240  # Nine: the lights, the ball and the dancing robot

# The teaching and the readable progress, each on a fresh data folder as a new player sees it.
fresh() {  # name, frame, options
    "$zapper" --headless --seed 1 --data-dir "$tmp/$1" $3 \
        --script "$here/$1.json" --frames "$2" --screenshot "$here/../$1.png"
}
fresh teaching-aim 200 "--ads none"                 # level 1: the hand drags across until the player aims
fresh teaching-power 250 "--ads none"               # then it points at Power; the robots wait meanwhile
fresh locked-button 186 "--ads none --no-teaching"  # a locked button pressed: it shakes, the hint says when it unlocks
fresh power-panel 440 "--ads instant"               # third win (skipped: one star): the offer names Grow and what it does

# A screen the game reaches in its own time: the picture is taken FRAMES after the trace says STATE (runs
# are seeded, so the second run repeats the first), on a fresh data folder.
after_state() {  # name, state, frames, options
    "$zapper" --headless --seed 1 --data-dir "$tmp/$1-probe" $4 --trace "$tmp/$1.jsonl" >/dev/null
    local at
    at=$(grep -m1 "\"kind\":\"state\",\"state\":\"$2\"" "$tmp/$1.jsonl" | sed 's/.*"frame":\([0-9]*\).*/\1/')
    [ -n "$at" ] || { echo "make.sh: $1: the run never reached $2" >&2; exit 1; }
    "$zapper" --headless --seed 1 --data-dir "$tmp/$1" $4 --frames $((at + $3)) --screenshot "$here/../$1.png"
}
after_state stars Win 60 "--ads none --autoplay 2"  # level 1 won by the bot: its stars and what each is for
