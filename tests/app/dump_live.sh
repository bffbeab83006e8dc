#!/usr/bin/env bash
# The dump lists what the powers leave alive (each object or effect with its position and game seconds
# since it was made) and the sounds playing (clip, loop, owner): a press, then a quit 1.3 s later. A
# boss arena left alone lists no power object: its robots and its own particles are not effects.
. "$(dirname "${BASH_SOURCE[0]}")/prologue.sh"
# button, what it leaves (name:kind), the sound it plays (clip:loop)
cases="Six Tornado:power Woosh:false
Two Rocket:effect Flyloop:true
Eight Portal:power Blackhole:false
none - -"
while read -r button left sound; do
    press="{\"at\": 3.2, \"press\": \"$button\"},"
    map=""
    [ "$button" = none ] && press="" && map="--map MapsBoss/MapBoss2"
    echo "[{\"at\": 0.5, \"tap\": \"bPlay\"}, {\"at\": 3, \"aim\": \"hostile\"}, $press {\"at\": 4.5, \"quit\": true}]" \
        >"$tmp/script.json"
    rm -rf "$tmp/data"
    run_headless --unlock-all --no-teaching --ads none $map --script "$tmp/script.json" --dump "$tmp/dump.json"
    python3 - "$tmp/dump.json" "$button" "$left" "$sound" <<'PY' || exit 1
import json, sys
dump, button, left, sound = json.load(open(sys.argv[1])), sys.argv[2], sys.argv[3], sys.argv[4]
def fail(why):
    print(f"{button}: {why}\n powers: {json.dumps(dump['powers'])}\n sounds: {json.dumps(dump['sounds'])}")
    sys.exit(1)
if dump["state"] != "Playing":
    fail("the run did not end in play")
if left == "-":
    if dump["powers"]:
        fail("objects listed with no power pressed")
    sys.exit(0)
name, kind = left.split(":")
found = [p for p in dump["powers"] if p["name"] == name]
if not found or any(p["kind"] != kind for p in found):
    fail(f"no {kind} named {name}")
for p in found:
    # Pressed at 3.2 s, the tap landing in the next frame; the dump is taken at 4.5 s.
    if not 1.2 < p["age"] < 1.31:
        fail(f"{name} is {p['age']} s old, wanted 1.3")
    x, y, z = p["position"]
    if not (abs(x) < 20 and 0 < z < 20):  # out in the first arena, ahead of the player
        fail(f"{name} stands at {p['position']}, outside the first arena")
clip, loop = sound.split(":")
if not any(s["clip"] == clip and s["loop"] == (loop == "true") and "owner" in s for s in dump["sounds"]):
    fail(f"no sound {clip} (loop {loop}) playing")
PY
done <<<"$cases"
echo "dump of live powers and sounds: ok"
