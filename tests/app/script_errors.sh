#!/usr/bin/env bash
# Malformed scripts: each bad step of a table gets one "[SCRIPT] step N" line naming the step and is
# skipped while the good steps around it still run; a file that is not JSON is refused with its line
# and column.
. "$(dirname "${BASH_SOURCE[0]}")/prologue.sh"

# One bad step a line (steps 2 to 21), between a good tap and a good quit.
cat >"$tmp/script.json" <<'JSON'
[
  {"at": 0.5, "tap": "bSetting"},
  {"at": 0.6, "quit": 1},
  {"at": 0.6, "quit": "yes"},
  {"at": 0.6, "quit": false},
  {"at": 0.6, "drag": ["a", 0]},
  {"at": 0.6, "drag": [1]},
  {"at": 0.6, "drag": [1e300, 0]},
  {"at": 0.6, "drag": 5},
  {"at": 0.6, "drag": [10, 0], "over": "slow"},
  {"at": 0.6, "drag": [10, 0], "over": -1},
  {"at": 0.6, "tap": "bPlay", "over": 1},
  {"at": 0.6, "tap": 3},
  {"at": 0.6, "tap": ""},
  {"at": 0.6, "press": "NoSuchButton"},
  {"at": 0.6, "key": "NoSuchKey"},
  {"at": 0.6, "aim": null},
  {"at": 0.6, "tap": "bPlay", "press": "Swap"},
  {"at": 0.6, "tpa": "bPlay"},
  {"at": "0.6", "tap": "bPlay"},
  {"tap": "bPlay"},
  [0.6, "tap"],
  {"at": 0.7, "// why": "comments are fine", "tap": "bCloseSettings"},
  {"at": 1.5, "quit": true}
]
JSON
run_headless --ads none --script "$tmp/script.json" --trace "$tmp/t.jsonl"
for n in $(seq 2 21); do
    count=$(grep '"kind":"log"' "$tmp/t.jsonl" | grep -c "\[SCRIPT\] step $n ")
    [ "$count" -eq 1 ] || { echo "step $n: $count [SCRIPT] lines, wanted 1"; grep SCRIPT "$tmp/out.txt"; exit 1; }
done
grep -q '\[SCRIPT\] step 17 .*2 actions' "$tmp/out.txt" || { echo "two actions in one step are not named"; exit 1; }
grep -q '\[SCRIPT\] step \(1\|22\)\b' "$tmp/out.txt" && { echo "a good step was refused"; grep SCRIPT "$tmp/out.txt"; exit 1; }
taps=$(grep -c '"kind":"tap"' "$tmp/t.jsonl")
[ "$taps" -eq 2 ] || { echo "the two good taps did not both run ($taps)"; exit 1; }
grep -q '"kind":"state","state":"Playing"' "$tmp/t.jsonl" && { echo "a skipped step started the level"; exit 1; }

# Not JSON: refused before the run, with the position of the fault.
printf '[\n  {"at": 1, "tap": "bPlay"},\n  {"at": 2 "quit": true}\n]\n' >"$tmp/broken.json"
"$zapper" --headless --script "$tmp/broken.json" --data-dir "$tmp/data" >"$tmp/broken.txt" 2>&1
status=$?
[ $status -eq 2 ] || { echo "a script that is not JSON: exit $status, wanted 2"; cat "$tmp/broken.txt"; exit 1; }
grep -q "not JSON: line 3, column" "$tmp/broken.txt" || { echo "no position for the JSON fault:"; cat "$tmp/broken.txt"; exit 1; }
# Nested too deep for any reader: refused before the run with one line, not a crash. A step nested a
# little less deep runs as far as its message, which shows only its start.
python3 -c "open('$tmp/deep.json','w').write('['*100000+']'*100000)"
"$zapper" --headless --frames 60 --script "$tmp/deep.json" --data-dir "$tmp/data" >"$tmp/deep.txt" 2>&1
status=$?
[ $status -eq 2 ] || { echo "a script nested 100000 deep: exit $status, wanted 2"; tail -3 "$tmp/deep.txt"; exit 1; }
[ "$(grep -c "nested deeper than 256 levels" "$tmp/deep.txt")" -eq 1 ] ||
    { echo "a script nested too deep is not named once:"; cat "$tmp/deep.txt"; exit 1; }
python3 -c "open('$tmp/deepstep.json','w').write('[{\"at\": 0, \"tap\": '+'['*250+'\"x\"'+']'*250+'}, {\"at\": 0.1, \"quit\": true}]')"
"$zapper" --headless --script "$tmp/deepstep.json" --data-dir "$tmp/data" >"$tmp/deepstep.txt" 2>&1 ||
    { echo "a script step nested 250 deep: exit $?"; tail -3 "$tmp/deepstep.txt"; exit 1; }
grep -q '\[SCRIPT\] step 1 {"at":0,"tap":\[\[\[.*\.\.\. "tap" wants a name' "$tmp/deepstep.txt" ||
    { echo "the deep step's message:"; grep SCRIPT "$tmp/deepstep.txt"; exit 1; }
echo "script errors: ok"
