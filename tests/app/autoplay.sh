#!/usr/bin/env bash
# The bot plays the first levels through taps and presses and wins them; the saved level advances. Its
# taps and presses are traced as a script's are: the trace reads back each level's presses as the bot
# counted them, and the taps that took it from home to play and on to the next level.
. "$(dirname "${BASH_SOURCE[0]}")/prologue.sh"
run_headless --autoplay 2 --ads none --seed 3 --dump "$tmp/dump.json" --trace "$tmp/t.jsonl"
grep -q "autoplay: 2 of 2 levels won" "$tmp/out.txt" || { echo "the bot did not win both levels:"; grep autoplay "$tmp/out.txt"; exit 1; }
grep -q '"level": 3' "$tmp/dump.json" || { echo "the saved level did not reach 3"; head -5 "$tmp/dump.json"; exit 1; }
python3 - "$tmp/t.jsonl" "$tmp/out.txt" <<'PY' || exit 1
import json, re, sys
lines = [json.loads(l) for l in open(sys.argv[1])]
counted = [int(n) for n in re.findall(r"result=win seconds=\S+ presses=(\d+)", open(sys.argv[2]).read())]
taps, traced, level = [], [], None
for l in lines:
    if l["kind"] == "state":
        if l["state"] == "Playing":
            level = []
        elif l["state"] == "Win" and level is not None:
            traced.append(len(level))
            level = None
    elif l["kind"] == "tap":
        taps.append(l["name"])
    elif l["kind"] == "press" and level is not None:
        if not l["button"] or l["button"] == "None":
            print("a press traced without its button:", l); sys.exit(1)
        level.append(l["button"])
if traced != counted or not all(counted):
    print(f"presses traced per level {traced}, the bot counted {counted}"); sys.exit(1)
if taps[:3] != ["bPlay", "bNext", "bPlay"]:
    print("the bot's taps read back as", taps); sys.exit(1)
PY
echo "autoplay: ok"
