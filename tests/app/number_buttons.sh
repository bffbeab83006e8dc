#!/usr/bin/env bash
# Each number button pressed on the first robot of level 1 (every button owned for the run): the trace
# shows the press and the press animation's click, and the dump shows what the power did to the robot:
# gone (rockets, black hole, orbital strike, tornado, ice pikes, portal), thrown (punch, cat fight) or
# dancing (disco party).
. "$(dirname "${BASH_SOURCE[0]}")/prologue.sh"
failed=0
# button, when the run quits (the press comes at 3.2 s), what becomes of the robot
for row in "One 4.5 thrown" "Two 8 gone" "Three 7 gone" "Four 6.5 thrown" "Five 6 gone" \
           "Six 6 gone" "Seven 4.5 gone" "Eight 6 gone" "Nine 8 dancing"; do
    set -- $row
    button=$1 quit=$2 outcome=$3
    cat >"$tmp/$button.json" <<JSON
[{"at": 0.5, "tap": "bPlay"}, {"at": 3.0, "aim": "Robot-0-1"}, {"at": 3.2, "press": "$button"},
 {"at": $quit, "quit": true}]
JSON
    "$zapper" --headless --ads none --unlock-all --seed 1 --script "$tmp/$button.json" --trace "$tmp/$button.jsonl" \
        --dump "$tmp/$button-dump.json" --data-dir "$tmp/data-$button" >"$tmp/$button.txt" 2>&1 || {
        echo "$button: exit $?"; tail -5 "$tmp/$button.txt"; failed=1; continue; }
    # The click comes from the press animation, after the press.
    after_press=$(sed -n '/"kind":"press","button":"'"$button"'"/,$p' "$tmp/$button.jsonl")
    echo "$after_press" | grep -q '"kind":"press"' || { echo "$button: no press in the trace"; failed=1; continue; }
    echo "$after_press" | grep -q '"name":"PushOnOff"' || { echo "$button: no press click after the press"; failed=1; }
    # The robot at its start (0, 0, 10): gone, thrown more than 5 units away, or dancing.
    verdict=$(python3 - "$tmp/$button-dump.json" <<'PY'
import json, math, sys
robots = {r["name"]: r for r in json.load(open(sys.argv[1]))["robots"]}
r = robots.get("Robot-0-1")
if r is None: print("gone")
elif r["state"] == "StateDisco": print("dancing")
elif math.dist(r["position"], [0, 0, 10]) > 5: print("thrown")
else: print("untouched at %s, %s" % (r["position"], r["state"]))
PY
)
    if [ "$outcome" = thrown ] && [ "$verdict" = gone ]; then verdict=thrown; fi  # thrown off the arena
    [ "$verdict" = "$outcome" ] || { echo "$button: the robot is $verdict, wanted $outcome"; failed=1; }
done
[ $failed -eq 0 ] && echo "number buttons: ok"
exit $failed
