#!/usr/bin/env bash
# The bot plays the first levels through taps and presses and wins them; the saved level advances.
. "$(dirname "${BASH_SOURCE[0]}")/prologue.sh"
run_headless --autoplay 2 --ads none --seed 3 --dump "$tmp/dump.json"
grep -q "autoplay: 2 of 2 levels won" "$tmp/out.txt" || { echo "the bot did not win both levels:"; grep autoplay "$tmp/out.txt"; exit 1; }
grep -q '"level": 3' "$tmp/dump.json" || { echo "the saved level did not reach 3"; head -5 "$tmp/dump.json"; exit 1; }
echo "autoplay: ok"
